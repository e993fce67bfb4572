#include "components/ProgressBar.h"

#include "components/Appearance.h"
#include "components/ProgressBarAccessibility.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/Layer.h"
#include "kit/ui/Transaction.h"
#include "support/Palette.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace components {

namespace {

// The fill keeps this far from every edge of the track.
constexpr double inset = 2.0;

} // namespace

ProgressBar::ProgressBar(QWidget* parent, kit::DisplayLink* link) : View(parent, link) {
    ProgressBarAccessibility::install();
    const support::Rgb accent = support::themeAccent();
    color_ = QColor(accent.red, accent.green, accent.blue);
    layer().setBackgroundColor(Qt::white);
    // A white track would vanish on a light window: a hairline draws its edge.
    const support::Rgb edge = support::themeGray218;
    layer().setBorderColor(QColor(edge.red, edge.green, edge.blue));
    followPixelRatio(*this, [this] { layer().setBorderWidth(devicePixel(*this)); });
    layer().setCornerRadius(cornerRadius_);
    setProgressLayer(isGradient_ ? std::static_pointer_cast<kit::Layer>(gradientLayer())
                                 : colorLayer());
}

ProgressBar::~ProgressBar() = default;

const std::shared_ptr<kit::Layer>& ProgressBar::colorLayer() {
    if (!colorLayer_) {
        colorLayer_ = std::make_shared<kit::Layer>();
        kit::Transaction transaction;
        transaction.setDisableActions(true);
        colorLayer_->setBackgroundColor(color_);
    }
    return colorLayer_;
}

const std::shared_ptr<kit::GradientLayer>& ProgressBar::gradientLayer() {
    if (!gradientLayer_) {
        gradientLayer_ = std::make_shared<kit::GradientLayer>();
        kit::Transaction transaction;
        transaction.setDisableActions(true);
        gradientLayer_->setColors({QColor(43, 179, 255), QColor(121, 126, 254)});
        gradientLayer_->setLocations({0.2, 1.0});
        // From where the bar fills: the left, or the right in a right-to-left
        // interface.
        const double start = layoutDirection() == Qt::RightToLeft ? 1.0 : 0.0;
        gradientLayer_->setStartPoint({start, 0.5});
        gradientLayer_->setEndPoint({1.0 - start, 0.5});
    }
    return gradientLayer_;
}

void ProgressBar::setColor(const QColor& color) {
    color_ = color;
    if (colorLayer_) {
        kit::Transaction transaction;
        transaction.setDisableActions(true);
        colorLayer_->setBackgroundColor(color);
    }
}

double ProgressBar::fillRadius() const {
    return std::max(0.0, cornerRadius_ - inset);
}

double ProgressBar::shownMaximum() const {
    return maxValue_ > 0.0 && std::isfinite(maxValue_) ? maxValue_ : 0.0;
}

double ProgressBar::shownProgress() const {
    // Not a number is no progress either.
    return progress_ > 0.0 ? std::min(shownMaximum(), progress_) : 0.0;
}

void ProgressBar::setProgress(double progress) {
    const double shownBefore = shownProgress();
    progress_ = progress;
    // Outside any transaction: the fill has no delegate, so it slides.
    updateProgressLayer();
    if (shownProgress() != shownBefore) {
        ProgressBarAccessibility::progressDidChange(*this);
    }
}

void ProgressBar::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    layer().setCornerRadius(radius);
    if (progressLayer_) {
        kit::Transaction transaction;
        transaction.setDisableActions(true);
        progressLayer_->setCornerRadius(fillRadius());
    }
}

void ProgressBar::setGradient(bool gradient) {
    isGradient_ = gradient;
    setProgressLayer(gradient ? std::static_pointer_cast<kit::Layer>(gradientLayer())
                              : colorLayer());
}

void ProgressBar::setProgressLayer(const std::shared_ptr<kit::Layer>& fill) {
    if (fill == progressLayer_) {
        return;
    }
    // A swap shows the new fill where the old one was, without a movement.
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    if (progressLayer_) {
        progressLayer_->removeFromSuperlayer();
    }
    progressLayer_ = fill;
    layer().addSublayer(fill);
    // A gradient draws to its bounds, whatever their corners: it is cut to
    // them, at every width (a fill narrower than its corners is cut to the
    // pill of its own width).
    fill->setMasksToBounds(true);
    fill->setCornerRadius(fillRadius());
    updateProgressLayer();
}

void ProgressBar::updateProgressLayer() {
    if (!progressLayer_) {
        return;
    }
    const QRectF bounds(QPointF(0.0, 0.0), QSizeF(size()));
    // Without a positive maximum there is no proportion to show.
    const double fraction = shownMaximum() > 0.0 ? shownProgress() / shownMaximum() : 0.0;
    const double width = std::max(0.0, bounds.width() - 2.0 * inset) * fraction;
    const double height = std::max(0.0, bounds.height() - 2.0 * inset);
    const double x =
        layoutDirection() == Qt::RightToLeft ? bounds.right() - inset - width : bounds.x() + inset;
    progressLayer_->setFrame(QRectF(x, bounds.y() + inset, width, height));
}

void ProgressBar::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (event->size() == event->oldSize()) {
        return;
    }
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    updateProgressLayer();
}

} // namespace components
