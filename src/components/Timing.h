#pragma once

#include "kit/ui/TimingFunction.h"

namespace components {

// The two paces of the window's animations, made once.
// The platform's default: a brisk start that settles gently.
const kit::TimingFunction& timingDefault();
// Slow at both ends.
const kit::TimingFunction& timingEaseInEaseOut();

} // namespace components
