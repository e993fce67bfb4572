/*
 * Sweeps a dimmed band over a read-only label by masking its layer with a gradient and animating
 * that gradient's locations. shimmeringLayer() makes the gradient once. startShimmering() sets it
 * as the mask and adds the sweep under the locations key, and stopShimmering() drops both.
 * isShimmering() reads whether that animation is still attached, and resizeEvent() keeps the
 * gradient sized to the label.
 */
#include "components/ShimmeringLabel.h"

#include "kit/ui/BasicAnimation.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/Transaction.h"

#include <QResizeEvent>

namespace components {

namespace {

// The gradient's animated property, and the key its sweep runs under.
constexpr const char* locationsKey = "locations";

} // namespace

// Built as a label form, so no line editor is ever made for it.
ShimmeringLabel::ShimmeringLabel(QWidget* parent) : MiddleAlignedTextField(Form::label, parent) {}

ShimmeringLabel::~ShimmeringLabel() = default;

ShimmeringLabel* ShimmeringLabel::label(const QString& text, QWidget* parent) {
    auto* label = new ShimmeringLabel(parent);
    label->setText(text);
    return label;
}

ShimmeringLabel* ShimmeringLabel::wrappingLabel(const QString& text, QWidget* parent) {
    // Goes through label() so the text is already set when wrapping turns on.
    ShimmeringLabel* label = ShimmeringLabel::label(text, parent);
    label->setWraps(true);
    return label;
}

kit::GradientLayer& ShimmeringLabel::shimmeringLayer() {
    // Made once; later calls return the same layer, so a sweep added to it stays with it.
    if (shimmeringLayer_) {
        return *shimmeringLayer_;
    }
    shimmeringLayer_ = std::make_shared<kit::GradientLayer>();
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    // Twice as wide as the label and starting half a width to its left, so
    // that the band enters and leaves outside the text.
    const double width = this->width();
    shimmeringLayer_->setFrame(QRectF(-0.5 * width, 0.0, 2.0 * width, height()));
    shimmeringLayer_->setColors(
        {QColor(0, 0, 0), QColor::fromRgbF(0.0, 0.0, 0.0, 0.1), QColor(0, 0, 0)});
    // At rest, all three stops lie past the end point, so the whole label is covered by the opaque
    // first colour and the text shows undimmed.
    shimmeringLayer_->setLocations({1.1, 1.2, 1.3});
    shimmeringLayer_->setStartPoint({0.0, 0.5});
    // A little lower at the end: the band leans slightly.
    shimmeringLayer_->setEndPoint({1.0, 0.525});
    return *shimmeringLayer_;
}

void ShimmeringLabel::setAnimationDuration(double seconds) {
    // An equal value returns early so that a running sweep is not restarted.
    if (seconds == animationDuration_) {
        return;
    }
    animationDuration_ = seconds;
    startShimmering(endless);
}

void ShimmeringLabel::startShimmering(float repeatCount) {
    kit::GradientLayer& gradient = shimmeringLayer();
    // Removing first means a new call replaces any sweep already under way.
    gradient.remove(locationsKey);
    layer().setMask(shimmeringLayer_);
    kit::BasicAnimation sweep(locationsKey);
    // The stops travel from 0.0–0.2 to 1.1–1.3, so the dim middle stop moves from 0.1 to 1.2,
    // entering at the left and leaving past the right end.
    sweep.setFromValue(kit::NumberList{0.0, 0.1, 0.2});
    sweep.setToValue(kit::NumberList{1.1, 1.2, 1.3});
    sweep.setDuration(animationDuration_);
    sweep.setRepeatCount(repeatCount);
    // A finite sweep is removed when it finishes, so isShimmering() turns false; the mask stays,
    // back at its opaque rest locations.
    sweep.setRemovedOnCompletion(repeatCount != endless);
    (void)gradient.add(std::move(sweep), locationsKey);
}

void ShimmeringLabel::stopShimmering() {
    // Dropping the mask shows the text at once, even while the animation is still being removed.
    layer().setMask(nullptr);
    if (shimmeringLayer_) {
        shimmeringLayer_->remove(locationsKey);
    }
}

bool ShimmeringLabel::isShimmering() const {
    return shimmeringLayer_ && shimmeringLayer_->animation(locationsKey) != nullptr;
}

void ShimmeringLabel::resizeEvent(QResizeEvent* event) {
    MiddleAlignedTextField::resizeEvent(event);
    if (event->size() == event->oldSize()) {
        return;
    }
    // This creates the gradient even before any shimmer, then sets it to the label's new bounds
    // without an implicit animation.
    kit::GradientLayer& gradient = shimmeringLayer();
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    gradient.setFrame(QRectF(QPointF(0.0, 0.0), QSizeF(event->size())));
}

} // namespace components
