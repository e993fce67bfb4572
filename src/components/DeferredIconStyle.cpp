/*
 * Wraps the base style so that, asked without a style option for the toolbar extension button's
 * icon, it returns an icon whose engine looks the real icon up only on first paint, pixmap or size
 * query, and then keeps it. Every other icon, and that one when an option is given, comes straight
 * from QProxyStyle. The engine holds a guarded pointer to the base style, so an icon used after
 * the style is gone resolves to an empty icon rather than calling into it.
 */
#include "components/DeferredIconStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <optional>

namespace components {

namespace {

// Stands for the style's icon and asks the style for it when first used.
class DeferredIconEngine : public QIconEngine {
public:
    // QPointer needs a non-const type; through it the engine only calls standardIcon.
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which)
        : style_(const_cast<QStyle*>(style)), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // The real icon is drawn centred in the rect, in the requested mode and state.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // QIcon's pixmap overload that takes a device pixel ratio answers the scaled request.
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // A clone copies the style pointer, the pixmap kind and any icon already fetched, so a copy
    // made after first use does not ask the style again.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    // Known not to be null without asking the style.
    bool isNull() override { return false; }

private:
    const QIcon& icon() {
        if (!icon_) {
            // If the style is gone at first use, a null icon is cached and the lookup is never
            // retried.
            icon_ = style_ ? style_->standardIcon(which_) : QIcon();
        }
        return *icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    // Empty until first use; afterwards holds the looked-up icon for the engine's lifetime.
    std::optional<QIcon> icon_;
};

} // namespace

DeferredIconStyle::DeferredIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                      const QWidget* widget) const {
    // Only the request without an option is deferred; one made with an option is looked up at once
    // by the proxy.
    if (icon == SP_ToolBarHorizontalExtensionButton && option == nullptr) {
        // QIcon takes ownership of the engine it is built on.
        return QIcon(new DeferredIconEngine(baseStyle(), icon));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace components
