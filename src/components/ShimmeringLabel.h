#pragma once

#include "components/MiddleAlignedTextField.h"

#include <limits>
#include <memory>

namespace kit {
class GradientLayer;
}

namespace components {

// A read-only text line that a dimmed band can sweep from left to right: a
// gradient over the label's layer, opaque where the text shows fully and at a
// tenth where it is dimmed. The window's status line shimmers while work goes
// on; its "Installation Succeeded" line shimmers once.
class ShimmeringLabel : public MiddleAlignedTextField {
    Q_OBJECT
    Q_PROPERTY(double animationDuration READ animationDuration WRITE setAnimationDuration)

public:
    // A repeat count that never ends in practice: the shimmer runs until it
    // is stopped.
    static constexpr float endless = std::numeric_limits<float>::max();

    // Read-only and borderless, without text.
    explicit ShimmeringLabel(QWidget* parent = nullptr);
    ~ShimmeringLabel() override;

    // One line, borderless; and the same wrapping onto several lines.
    static ShimmeringLabel* label(const QString& text, QWidget* parent = nullptr);
    static ShimmeringLabel* wrappingLabel(const QString& text, QWidget* parent = nullptr);

    // Seconds of one sweep. A different value restarts the shimmer, endless.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds);

    // Sweeps the band over the text `repeatCount` times (endless runs until
    // stopped), replacing a sweep under way.
    void startShimmering(float repeatCount);
    // Shows the text without any dimming.
    void stopShimmering();
    bool isShimmering() const;

    // The mask whose band moves; made on first use.
    kit::GradientLayer& shimmeringLayer();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double animationDuration_ = 1.8;
    std::shared_ptr<kit::GradientLayer> shimmeringLayer_;
};

} // namespace components
