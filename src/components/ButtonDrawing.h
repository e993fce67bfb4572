#pragma once

#include "components/ButtonContentLayout.h"
#include "components/ButtonInnerShadow.h"
#include "components/ButtonLook.h"
#include "kit/ui/LayerDelegate.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace kit {
class Layer;
class TextLayer;
class View;
} // namespace kit

namespace components {

// What a button draws: the layer tree on the button's backing layer, and the
// look of the current state put on it. The backing layer carries background
// and border; above it a container with the image and the title (it carries
// the glow and the scale), and on top, once configured, the inner shadow.
//
// Which layer and property each coloured part takes is decided in one place
// (colorTarget()). The title is measured again only when its text or font
// changed, the image layers are filled again only when the image changed,
// and the scale is applied only when it changed.
class ButtonDrawing {
public:
    using ImagePosition = ButtonContentLayout::ImagePosition;
    using ImageScaling = ButtonContentLayout::ImageScaling;

    // Builds the layers on the view's backing layer, in the look's colours.
    ButtonDrawing(kit::View& view, const ShownLook& look);
    ~ButtonDrawing();

    kit::Layer& containerLayer() const { return *container_; }
    kit::TextLayer& titleLayer() const { return *titleLayer_; }
    kit::Layer& imageLayer() const { return *imageLayer_; }
    kit::Layer* innerShadowLayer() const { return innerShadow_.layer(); }

    // One part's colour after it changed: what runs on its layer stops, and
    // the colour animates there (or is set at once).
    void showColor(ButtonPart part, const QColor& color, bool animated);
    // Every colour animates to the look's, from where it is.
    void showColors(const ShownLook& look);

    // A new state: its title, image, scale and alpha; its colours come with
    // the next colour pass.
    void showState(const ShownLook& look);
    // The title or the image shown changed.
    void titleChanged(const ShownLook& look);
    void imageChanged(const ShownLook& look);
    // The view's font changed.
    void fontChanged(const ShownLook& look);
    // The view's size changed.
    void resized(QSize oldSize, QSize newSize, const ShownLook& look);
    // The current state's scale changed. A scale of 0 or less is ignored.
    void showScale(double scale);

    // Whether a title is shown: never for an image-only button.
    bool showsTitle(const ShownLook& look) const;
    bool showsImage(const ShownLook& look) const;

    ImagePosition imagePosition() const { return imagePosition_; }
    void setImagePosition(ImagePosition position, const ShownLook& look);
    ImageScaling imageScaling() const { return imageScaling_; }
    void setImageScaling(ImageScaling scaling, const ShownLook& look);
    std::optional<double> contentSpacing() const { return contentSpacing_; }
    void setContentSpacing(std::optional<double> spacing, const ShownLook& look);
    bool isImageRenderedAsTemplate() const { return imageTemplate_; }
    void setImageRenderedAsTemplate(bool rendered, const ShownLook& look);
    bool isTitleAnimatable() const { return titleAnimatable_; }
    void setTitleAnimatable(bool animatable) { titleAnimatable_ = animatable; }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    double glowRadius() const { return glowRadius_; }
    void setGlowRadius(double radius, const ShownLook& look);
    double glowOpacity() const { return glowOpacity_; }
    void setGlowOpacity(double opacity, const ShownLook& look);
    const ButtonInnerShadow& innerShadow() const { return innerShadow_; }
    void setInnerShadowRadius(double radius, const ShownLook& look);
    void setInnerShadowOpacity(double opacity, const ShownLook& look);
    void setInnerShadowWeight(double weight);

    // What the content of `normal` needs (the standard push button's room
    // around it included), plus extraIntrinsicSize, plus the content spacing
    // across when the current look shows both image and title.
    QSizeF intrinsicSize(const ShownLook& normal, const ShownLook& current) const;
    QSizeF extraIntrinsicSize() const { return extraIntrinsicSize_; }
    void setExtraIntrinsicSize(QSizeF size);
    // The title, image or font of `normal` changed: the size is measured again.
    void contentSizeDidChange();

    // Drawn at least once, and visible: a change before that was never seen,
    // so it takes effect at once instead of animating.
    bool isOnScreen() const;
    void didDraw() { drawn_ = true; }

private:
    // Title and image layers change at once, as the view's own layer does,
    // unless an animation group allows otherwise.
    class StillLayers : public kit::LayerDelegate {
    public:
        bool allowsImplicitAnimation(const kit::Layer& layer,
                                     kit::LayerProperty property) const override;
    };

    // The layer and colour property a part is drawn with; none while the
    // part is not drawn (an image drawn as it is, a glow or inner shadow that
    // is off).
    struct ColorTarget {
        kit::Layer* layer;
        const char* keyPath;
    };
    std::optional<ColorTarget> colorTarget(ButtonPart part);
    void applyColor(ButtonPart part, const QColor& color, double duration, bool restart);

    void updateTitle(const QString& title);
    void updateImage(const std::optional<QImage>& image, bool checkingPrevious);
    void layoutContents(const ShownLook& look);
    ButtonInnerShadow::Fit innerShadowFit() const;
    bool glowIsOn() const { return glowRadius_ > 0.0 && glowOpacity_ > 0.0; }
    // Layers without a delegate animate a resize only once the button is on
    // screen with a size: the first layout puts everything in place at once.
    bool animatesResize(QSize oldSize) const;

    kit::View& view_;
    StillLayers stillLayers_;
    std::shared_ptr<kit::Layer> container_;
    std::shared_ptr<kit::TextLayer> titleLayer_;
    std::shared_ptr<kit::Layer> imageLayer_;
    std::shared_ptr<kit::Layer> imageMask_;
    ButtonInnerShadow innerShadow_;

    ImagePosition imagePosition_ = ImagePosition::imageLeft;
    ImageScaling imageScaling_ = ImageScaling::proportionallyDown;
    std::optional<double> contentSpacing_;
    bool imageTemplate_ = true;
    bool titleAnimatable_ = false;
    double animationDuration_ = 0.1;
    double cornerRadius_ = 0.0;
    double borderWidth_ = 0.0;
    double glowRadius_ = 0.0;
    double glowOpacity_ = 0.0;
    QSizeF extraIntrinsicSize_{0.0, 0.0};

    // What the layers hold now.
    std::optional<QString> previousTitle_;
    std::optional<QImage> previousImage_;
    std::optional<QFont> previousFont_;
    double previousScale_ = 1.0;
    mutable std::optional<QSizeF> intrinsicBase_;
    bool drawn_ = false;
};

} // namespace components
