#pragma once

#include "kit/Bundle.h"

#include <QImage>
#include <QPixmap>
#include <future>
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
// The same as an image, which, unlike a pixmap, may be drawn on any thread.
std::optional<QImage> assetPicture(const kit::Bundle& bundle, const std::string& name,
                                   qreal devicePixelRatio);

// A picture of the running program's bundle, at the screen's pixel ratio,
// drawn on a thread of its own from construction on: a large picture is ready
// by the time the window that shows it is, instead of holding up the views
// built meanwhile.
class PendingAssetImage {
public:
    explicit PendingAssetImage(const std::string& name);

    // Waits for the drawing; absent as assetImage() would be, and on every
    // call after the first.
    std::optional<QPixmap> take();

private:
    std::future<std::optional<QImage>> picture_;
};

} // namespace components
