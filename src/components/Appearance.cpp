#include "components/Appearance.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <utility>

namespace components {

QColor colorOf(const support::Rgb& rgb, double alpha) {
    QColor color(rgb.red, rgb.green, rgb.blue);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QFont systemFont(double size, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

double devicePixel(const QWidget& widget) {
    const double ratio = widget.devicePixelRatioF();
    return ratio > 0 ? 1.0 / ratio : 0.5;
}

namespace {

// Watches one widget for a new device pixel ratio: Qt tells each widget of a
// window that moved to another screen, and a widget may be shown on another
// screen than the one it was made for.
class PixelRatioFollower : public QObject {
public:
    PixelRatioFollower(QWidget& widget, std::function<void()> apply)
        : QObject(&widget), widget_(widget), ratio_(widget.devicePixelRatioF()),
          apply_(std::move(apply)) {
        widget.installEventFilter(this);
        apply_();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool mayChange =
            event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show;
        if (watched == &widget_ && mayChange && widget_.devicePixelRatioF() != ratio_) {
            ratio_ = widget_.devicePixelRatioF();
            apply_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& widget_;
    double ratio_;
    std::function<void()> apply_;
};

} // namespace

void followPixelRatio(QWidget& widget, std::function<void()> apply) {
    new PixelRatioFollower(widget, std::move(apply));
}

} // namespace components
