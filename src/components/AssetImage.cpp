#include "components/AssetImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace components {

namespace {

std::optional<QPixmap> drawnPicture(const std::filesystem::path& file, qreal devicePixelRatio) {
    QSvgRenderer renderer(QString::fromStdString(file.string()));
    if (!renderer.isValid() || renderer.defaultSize().isEmpty()) {
        return std::nullopt;
    }
    const QSize size = renderer.defaultSize();
    QPixmap pixmap(int(std::ceil(size.width() * devicePixelRatio)),
                   int(std::ceil(size.height() * devicePixelRatio)));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

std::optional<QPixmap> assetImage(const kit::Bundle& bundle, const std::string& name,
                                  qreal devicePixelRatio) {
    if (const auto svg = bundle.resource(name + ".svg")) {
        return drawnPicture(*svg, devicePixelRatio);
    }
    if (const auto png = bundle.resource(name + ".png")) {
        QPixmap pixmap;
        if (pixmap.load(QString::fromStdString(png->string()))) {
            return pixmap;
        }
    }
    return std::nullopt;
}

std::optional<QPixmap> assetImage(const std::string& name) {
    return assetImage(kit::Bundle::main(), name, qApp ? qApp->devicePixelRatio() : 1.0);
}

} // namespace components
