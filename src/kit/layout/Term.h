#pragma once

#include "kit/layout/Variable.h"

namespace kit {

// One variable with its coefficient in a linear expression.
struct Term {
    Variable variable;
    double coefficient = 1.0;
};

} // namespace kit
