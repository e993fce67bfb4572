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

// The same picture, drawn on a thread of its own while the main thread sets up
// the rest of the window. Made on the main thread once the application object
// exists; destroying it waits for the drawing.
class AssetImageDrawing {
public:
    AssetImageDrawing(const kit::Bundle& bundle, const std::string& name, qreal devicePixelRatio);
    // From the running program's bundle, at the screen's pixel ratio.
    explicit AssetImageDrawing(const std::string& name);

    // Waits for the drawing and hands the picture over; absent after the first call.
    std::optional<QPixmap> take();

private:
    std::future<std::optional<QImage>> image_;
};

} // namespace components
