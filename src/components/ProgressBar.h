#pragma once

#include "kit/ui/View.h"

#include <QColor>
#include <memory>

namespace kit {
class GradientLayer;
class Layer;
} // namespace kit

namespace components {

// A rounded white track, edged by a grey hairline, with a fill inset by 2
// points on every side, as wide as the progress is of the maximum, and cut to
// its own rounded corners. The fill is a solid colour or a fixed
// two-colour gradient from cyan-blue to violet. A new progress slides the fill
// to its width; a new size puts it there at once.
class ProgressBar : public kit::View {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr, kit::DisplayLink* link = nullptr);
    ~ProgressBar() override;

    // The value that fills the bar; it takes effect at the next progress, so
    // owners set it first. At 0 or less, or not a number, the bar shows no
    // fill.
    double maxValue() const { return maxValue_; }
    void setMaxValue(double value) { maxValue_ = value; }
    // Values above the maximum show a full bar, values below 0 an empty one.
    double progress() const { return progress_; }
    void setProgress(double progress);
    // What the bar shows of the two: the maximum when it is a positive
    // number, 0 otherwise; and the progress within 0 and that.
    double shownMaximum() const;
    double shownProgress() const;

    // The solid fill's colour.
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // The track's corner radius; the fill's is 2 less, and not below 0.
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    bool isGradient() const { return isGradient_; }
    void setGradient(bool gradient);

    // The fill in use.
    kit::Layer* progressLayer() const { return progressLayer_.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setProgressLayer(const std::shared_ptr<kit::Layer>& layer);
    void updateProgressLayer();
    double fillRadius() const;
    const std::shared_ptr<kit::Layer>& colorLayer();
    const std::shared_ptr<kit::GradientLayer>& gradientLayer();

    double maxValue_ = 100.0;
    double progress_ = 0.0;
    QColor color_;
    double cornerRadius_ = 1.0;
    bool isGradient_ = false;
    std::shared_ptr<kit::Layer> progressLayer_;
    std::shared_ptr<kit::Layer> colorLayer_;
    std::shared_ptr<kit::GradientLayer> gradientLayer_;
};

} // namespace components
