#include "components/AssetImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace components {

namespace {

qreal screenPixelRatio() {
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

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
    return image;
}

} // namespace

std::optional<QImage> assetPicture(const kit::Bundle& bundle, const std::string& name,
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

std::optional<QPixmap> assetImage(const kit::Bundle& bundle, const std::string& name,
                                  qreal devicePixelRatio) {
    if (auto picture = assetPicture(bundle, name, devicePixelRatio)) {
        return QPixmap::fromImage(std::move(*picture));
    }
    return std::nullopt;
}

PendingAssetImage::PendingAssetImage(const std::string& name)
    : picture_(std::async(std::launch::async, &assetPicture, kit::Bundle::main(), name,
                          screenPixelRatio())) {}

std::optional<QPixmap> PendingAssetImage::take() {
    if (!picture_.valid()) {
        return std::nullopt;
    }
    if (auto picture = picture_.get()) {
        return QPixmap::fromImage(std::move(*picture));
    }
    return std::nullopt;
}

std::optional<QPixmap> assetImage(const std::string& name) {
    return assetImage(kit::Bundle::main(), name, screenPixelRatio());
}

} // namespace components
