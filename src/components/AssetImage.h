#pragma once

#include "kit/Bundle.h"

#include <QPixmap>
#include <optional>
#include <string>

namespace components {

// A picture of the bundle's resources by name: "<name>.svg", drawn at the
// given device pixel ratio so that it stays sharp on any screen, else
// "<name>.png". Absent when the bundle has neither or the file is unreadable.
// The pixmap's device-independent size is the picture's own size.
std::optional<QPixmap> assetImage(const kit::Bundle& bundle, const std::string& name,
                                  qreal devicePixelRatio);
// The same from the running program's bundle, at the screen's pixel ratio.
std::optional<QPixmap> assetImage(const std::string& name);

} // namespace components
