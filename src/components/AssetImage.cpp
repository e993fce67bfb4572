#include "components/AssetImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace components {

namespace {

// A pixmap made of an image with alpha first looks at every pixel and turns an
// opaque image into one without alpha. Done here, on the drawing's thread, the
// main thread only hands the pixels over. Opaque premultiplied pixels already
// are the same bytes as pixels without alpha, so the image is only relabelled,
// not converted.
QImage withoutUnusedAlpha(QImage image) {
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(line, line + image.width(),
                         [](QRgb pixel) { return qAlpha(pixel) == 255; })) {
            return image;
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// Images only, no pixmaps: this also runs away from the main thread.
std::optional<QImage> drawnPicture(const std::filesystem::path& file, qreal devicePixelRatio) {
    QSvgRenderer renderer(QString::fromStdString(file.string()));
    if (!renderer.isValid() || renderer.defaultSize().isEmpty()) {
        return std::nullopt;
    }
    const QSize size = renderer.defaultSize();
    QImage image(int(std::ceil(size.width() * devicePixelRatio)),
                 int(std::ceil(size.height() * devicePixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return withoutUnusedAlpha(std::move(image));
}

std::optional<QImage> picture(const kit::Bundle& bundle, const std::string& name,
                              qreal devicePixelRatio) {
    if (const auto svg = bundle.resource(name + ".svg")) {
        return drawnPicture(*svg, devicePixelRatio);
    }
    if (const auto png = bundle.resource(name + ".png")) {
        QImage image;
        if (image.load(QString::fromStdString(png->string()))) {
            return image;
        }
    }
    return std::nullopt;
}

std::optional<QPixmap> pixmap(std::optional<QImage> image) {
    if (!image) {
        return std::nullopt;
    }
    return QPixmap::fromImage(std::move(*image));
}

qreal screenPixelRatio() {
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

} // namespace

std::optional<QPixmap> assetImage(const kit::Bundle& bundle, const std::string& name,
                                  qreal devicePixelRatio) {
    return pixmap(picture(bundle, name, devicePixelRatio));
}

std::optional<QPixmap> assetImage(const std::string& name) {
    return assetImage(kit::Bundle::main(), name, screenPixelRatio());
}

AssetImageDrawing::AssetImageDrawing(const kit::Bundle& bundle, const std::string& name,
                                     qreal devicePixelRatio)
    : image_(std::async(std::launch::async, [bundle, name, devicePixelRatio] {
          return picture(bundle, name, devicePixelRatio);
      })) {}

AssetImageDrawing::AssetImageDrawing(const std::string& name)
    : AssetImageDrawing(kit::Bundle::main(), name, screenPixelRatio()) {}

std::optional<QPixmap> AssetImageDrawing::take() {
    if (!image_.valid()) {
        return std::nullopt;
    }
    return pixmap(image_.get());
}

} // namespace components
