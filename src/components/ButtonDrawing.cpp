/*
 * Builds and drives a button's layer tree. The constructor puts a container on the view's backing
 * layer and prepares the title, image and mask layers, which layoutContents later attaches,
 * detaches and positions through ButtonContentLayout. State changes arrive through showState and
 * the *Changed and set* methods. These compare with the previous title, image, font and scale, so
 * layers are refilled, remeasured or transformed only on a real change. Colours pass through
 * colorTarget and applyColor, and intrinsicSize caches its measured content until
 * contentSizeDidChange clears it.
 */
#include "components/ButtonDrawing.h"

#include "components/AnimateColor.h"
#include "kit/ui/AnimationGroup.h"
#include "kit/ui/Layer.h"
#include "kit/ui/TextLayer.h"
#include "kit/ui/Transaction.h"
#include "kit/ui/View.h"

namespace components {

namespace {

// Room a push button leaves around its content, in points.
constexpr double horizontalPadding = 12.0;
// Both paddings are doubled in intrinsicSize: content gets 24 points across and 8 down.
constexpr double verticalPadding = 4.0;

QSizeF pointSize(const QImage& image) {
    // Points rather than pixels: a 64×64 image with device pixel ratio 2 counts as 32×32.
    return image.deviceIndependentSize();
}

double fontPoints(const QFont& font) {
    // Qt reports pointSizeF as -1 for a font set in pixels; its pixel size is then used as the
    // size.
    return font.pointSizeF() > 0.0 ? font.pointSizeF() : font.pixelSize();
}

// The size a string needs in a font, measured as the title layer draws it.
QSizeF measure(const QString& text, const QFont& font) {
    // The probe is set up with the same calls updateTitle makes on titleLayer_, so the measured
    // size and the laid-out size agree.
    kit::TextLayer probe;
    probe.setFont(font);
    probe.setFontSize(fontPoints(font));
    probe.setString(text);
    return probe.preferredSize();
}

} // namespace

bool ButtonDrawing::StillLayers::allowsImplicitAnimation(const kit::Layer&,
                                                         kit::LayerProperty) const {
    return kit::AnimationGroup::allowsImplicitAnimation();
}

ButtonDrawing::ButtonDrawing(kit::View& view, const ShownLook& look)
    : view_(view), container_(std::make_shared<kit::Layer>()),
      titleLayer_(std::make_shared<kit::TextLayer>()), imageLayer_(std::make_shared<kit::Layer>()),
      imageMask_(std::make_shared<kit::Layer>()), innerShadow_(view.layer()) {
    // Actions are disabled so the first colours and shadow values appear at once rather than
    // animating in.
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    kit::Layer& backing = view_.layer();
    // The backing layer does not clip, so the container's shadow (the glow) can spread past the
    // button's edges.
    backing.setMasksToBounds(false);
    backing.setBorderColor(look.color(ButtonPart::border));
    backing.setBackgroundColor(look.color(ButtonPart::background));

    container_->setMasksToBounds(false);
    container_->setShadowOffset({0.0, 0.0});
    // Radius and opacity start at 0, so there is no glow until both are set above zero.
    container_->setShadowRadius(glowRadius_);
    container_->setShadowOpacity(glowOpacity_);
    container_->setShadowColor(look.color(ButtonPart::glow));
    backing.addSublayer(container_);

    // Title and image layers take the still-layer delegate; the container has none, so its changes
    // animate.
    titleLayer_->setDelegate(&stillLayers_);
    titleLayer_->setForegroundColor(look.color(ButtonPart::title));
    imageLayer_->setDelegate(&stillLayers_);
    imageLayer_->setMasksToBounds(true);
    imageLayer_->setBackgroundColor(look.color(ButtonPart::image));
}

ButtonDrawing::~ButtonDrawing() = default;

// Colours

std::optional<ButtonDrawing::ColorTarget> ButtonDrawing::colorTarget(ButtonPart part) {
    switch (part) {
    case ButtonPart::title:
        return ColorTarget{titleLayer_.get(), "foregroundColor"};
    case ButtonPart::image:
        // In template mode the image's colour is the layer background seen through the mask;
        // otherwise the image part has nothing to colour.
        if (imageTemplate_) {
            return ColorTarget{imageLayer_.get(), "backgroundColor"};
        }
        break;
    case ButtonPart::background:
        return ColorTarget{&view_.layer(), "backgroundColor"};
    case ButtonPart::border:
        return ColorTarget{&view_.layer(), "borderColor"};
    case ButtonPart::glow:
        if (glowIsOn()) {
            return ColorTarget{container_.get(), "shadowColor"};
        }
        break;
    case ButtonPart::innerShadow:
        if (innerShadow_.isOn() && innerShadow_.layer() != nullptr) {
            return ColorTarget{innerShadow_.layer(), "shadowColor"};
        }
        break;
    }
    return std::nullopt;
}

void ButtonDrawing::applyColor(ButtonPart part, const QColor& color, double duration,
                               bool restart) {
    const auto target = colorTarget(part);
    if (!target) {
        return;
    }
    // A title that does not animate takes its colour at once, whatever ran.
    if (part == ButtonPart::title && !titleAnimatable_) {
        // Restart is forced too, so whatever is running on the title layer stops before the colour
        // is set.
        duration = 0.0;
        restart = true;
    }
    if (restart) {
        target->layer->removeAll();
    }
    animateColor(*target->layer, color, target->keyPath, duration);
}

void ButtonDrawing::showColor(ButtonPart part, const QColor& color, bool animated) {
    applyColor(part, color, animated ? animationDuration_ : 0.0, true);
}

void ButtonDrawing::showColors(const ShownLook& look) {
    // Without restart each part animates from its current value; parts that colorTarget does not
    // return are skipped.
    for (const ButtonPart part : {ButtonPart::background, ButtonPart::border, ButtonPart::title,
                                  ButtonPart::image, ButtonPart::glow, ButtonPart::innerShadow}) {
        applyColor(part, look.color(part), animationDuration_, false);
    }
}

// Title and image

bool ButtonDrawing::showsTitle(const ShownLook& look) const {
    return imagePosition_ != ImagePosition::imageOnly && !look.title.isEmpty();
}

bool ButtonDrawing::showsImage(const ShownLook& look) const {
    return imagePosition_ != ImagePosition::noImage && look.image.has_value();
}

void ButtonDrawing::updateTitle(const QString& title) {
    // The string is always set, but font, size and frame are redone only for a new non-empty title
    // or a changed font. previousFont_ starts empty, so the first call always applies the font. An
    // empty title keeps its old frame.
    titleLayer_->setString(title);
    const QFont font = view_.font();
    if ((title.isEmpty() || title == previousTitle_) && previousFont_ == font) {
        previousTitle_ = title;
        return;
    }
    titleLayer_->setFont(font);
    titleLayer_->setFontSize(fontPoints(font));
    // The origin is reset to zero here; layoutContents moves the frame into place.
    titleLayer_->setFrame(QRectF(QPointF(0.0, 0.0), titleLayer_->preferredSize()));
    previousFont_ = font;
    previousTitle_ = title;
}

void ButtonDrawing::updateImage(const std::optional<QImage>& image, bool checkingPrevious) {
    // An absent image leaves the layers and previousImage_ untouched.
    if (!image) {
        return;
    }
    // setImageRenderedAsTemplate passes false, so a mode switch refills the layers even for the
    // same image.
    if (checkingPrevious && sameImages(previousImage_, image)) {
        return;
    }
    if (imageTemplate_) {
        // Template mode: the image becomes the mask, and the layer's background colour, cut out by
        // it, is what is seen.
        imageMask_->setContents(*image);
        imageLayer_->setMask(imageMask_);
        imageLayer_->setContents({});
    } else {
        imageLayer_->setMask(nullptr);
        imageLayer_->setContents(*image);
        // The image colour belongs to template images: behind an image drawn
        // as it is it would fill every transparent pixel.
        imageLayer_->removeAll();
        imageLayer_->setBackgroundColor(Qt::transparent);
    }
    previousImage_ = image;
}

void ButtonDrawing::titleChanged(const ShownLook& look) {
    updateTitle(look.title);
    layoutContents(look);
}

void ButtonDrawing::imageChanged(const ShownLook& look) {
    updateImage(look.image, true);
    layoutContents(look);
}

void ButtonDrawing::fontChanged(const ShownLook& look) {
    // The font last measured is unchanged, so there is nothing to do. Otherwise the cached
    // intrinsic base is dropped before the title is remeasured.
    if (previousFont_ == view_.font()) {
        return;
    }
    contentSizeDidChange();
    updateTitle(look.title);
    layoutContents(look);
}

void ButtonDrawing::setImageRenderedAsTemplate(bool rendered, const ShownLook& look) {
    if (rendered == imageTemplate_) {
        return;
    }
    imageTemplate_ = rendered;
    // The image layers hold the image the other way: fill them again.
    updateImage(look.image, false);
    // Switching to template gives the layer its colour at once; switching away finds no target for
    // the image part, so nothing is applied.
    showColor(ButtonPart::image, look.color(ButtonPart::image), false);
}

void ButtonDrawing::setImagePosition(ImagePosition position, const ShownLook& look) {
    if (position == imagePosition_) {
        return;
    }
    imagePosition_ = position;
    // The position changes how title and image add up, so the cached intrinsic base is dropped.
    contentSizeDidChange();
    layoutContents(look);
}

void ButtonDrawing::setImageScaling(ImageScaling scaling, const ShownLook& look) {
    if (scaling == imageScaling_) {
        return;
    }
    imageScaling_ = scaling;
    // Scaling does not enter intrinsicSize, which uses the image's own size, so only a relayout is
    // needed.
    layoutContents(look);
}

void ButtonDrawing::setContentSpacing(std::optional<double> spacing, const ShownLook& look) {
    contentSpacing_ = spacing;
    // Spacing is added outside the cached base, so invalidating is enough and the base is kept.
    view_.invalidateIntrinsicContentSize();
    layoutContents(look);
}

void ButtonDrawing::layoutContents(const ShownLook& look) {
    const QSizeF bounds(view_.size());
    // A view with zero width or height is skipped entirely, layer membership included, until a
    // real size arrives.
    if (bounds.isEmpty()) {
        return;
    }
    const bool imageShown = showsImage(look);
    const bool titleShown = showsTitle(look);
    {
        kit::Transaction transaction;
        // Parts join and leave the container at once, not animated.
        transaction.setDisableActions(true);
        if (imageShown) {
            container_->addSublayer(imageLayer_);
        } else {
            imageLayer_->removeFromSuperlayer();
        }
        if (titleShown) {
            container_->addSublayer(titleLayer_);
        } else {
            titleLayer_->removeFromSuperlayer();
        }
    }
    if (!imageShown && !titleShown) {
        return;
    }
    std::optional<QSizeF> imageSize;
    if (imageShown) {
        // The image is fitted to the whole bounds, not to what the title leaves.
        imageSize = ButtonContentLayout::imageSize(pointSize(*look.image), bounds, imageScaling_);
        imageLayer_->setFrame(QRectF(QPointF(0.0, 0.0), *imageSize));
        kit::Transaction transaction;
        // The mask has no delegate, so it gets its own disabled-action transaction; the image
        // layer's delegate already keeps it still.
        transaction.setDisableActions(true);
        imageMask_->setFrame(QRectF(QPointF(0.0, 0.0), *imageSize));
    }
    const std::optional<QSizeF> titleSize =
        titleShown ? std::optional(titleLayer_->bounds().size()) : std::nullopt;
    const auto placement =
        ButtonContentLayout::place(bounds, titleSize, imageSize, imagePosition_, contentSpacing_);
    // An unset origin leaves that layer where it was; the size kept is the layer's own.
    if (placement.title) {
        titleLayer_->setFrame(QRectF(*placement.title, titleLayer_->bounds().size()));
    }
    if (placement.image) {
        imageLayer_->setFrame(QRectF(*placement.image, imageLayer_->bounds().size()));
    }
}

// State

void ButtonDrawing::showState(const ShownLook& look) {
    // A new title, or the very first one, always triggers a relayout.
    if (!previousTitle_ || *previousTitle_ != look.title) {
        updateTitle(look.title);
        updateImage(look.image, true);
        layoutContents(look);
    } else {
        // The comparison must come before updateImage, which overwrites previousImage_.
        const bool imageChanged = !sameImages(look.image, previousImage_);
        updateTitle(look.title);
        updateImage(look.image, true);
        if (imageChanged) {
            layoutContents(look);
        }
    }
    showScale(look.scale);
    view_.setAlphaValue(look.alpha);
}

void ButtonDrawing::showScale(double scale) {
    // The negated test also rejects NaN. previousScale_ starts at 1, so a first scale of 1 sets no
    // transform.
    if (scale == previousScale_ || !(scale > 0.0)) {
        return;
    }
    previousScale_ = scale;
    // The container has no delegate: the change animates.
    container_->setTransform(kit::LayerTransform::scale(scale));
}

// Appearance

void ButtonDrawing::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    view_.layer().setCornerRadius(radius);
    innerShadow_.setCornerRadius(radius);
}

void ButtonDrawing::setBorderWidth(double width) {
    borderWidth_ = width;
    view_.layer().setBorderWidth(width);
}

void ButtonDrawing::setGlowRadius(double radius, const ShownLook& look) {
    glowRadius_ = radius;
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    container_->setShadowRadius(radius);
    // Re-applied because glow has a colour target only while radius and opacity are both above
    // zero: turning the glow on gives it its colour, turning it off applies nothing.
    showColor(ButtonPart::glow, look.color(ButtonPart::glow), false);
}

void ButtonDrawing::setGlowOpacity(double opacity, const ShownLook& look) {
    glowOpacity_ = opacity;
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    container_->setShadowOpacity(opacity);
    showColor(ButtonPart::glow, look.color(ButtonPart::glow), false);
}

ButtonInnerShadow::Fit ButtonDrawing::innerShadowFit() const {
    return {
        .bounds = QSizeF(view_.size()), .cornerRadius = cornerRadius_, .onScreen = isOnScreen()};
}

void ButtonDrawing::setInnerShadowRadius(double radius, const ShownLook& look) {
    const QColor& color = look.color(ButtonPart::innerShadow);
    // The colour is animated in only when setRadius returns true.
    if (innerShadow_.setRadius(radius, color, innerShadowFit())) {
        showColor(ButtonPart::innerShadow, color, true);
    }
}

void ButtonDrawing::setInnerShadowOpacity(double opacity, const ShownLook& look) {
    const QColor& color = look.color(ButtonPart::innerShadow);
    if (innerShadow_.setOpacity(opacity, color, innerShadowFit())) {
        showColor(ButtonPart::innerShadow, color, true);
    }
}

void ButtonDrawing::setInnerShadowWeight(double weight) {
    (void)innerShadow_.setWeight(weight, innerShadowFit());
}

// Geometry

bool ButtonDrawing::isOnScreen() const {
    return drawn_ && view_.isVisible();
}

bool ButtonDrawing::animatesResize(QSize oldSize) const {
    // A new widget has a size before its first layout (100 × 30): only a size
    // that was drawn is one to move from.
    return isOnScreen() && !oldSize.isEmpty();
}

void ButtonDrawing::resized(QSize oldSize, QSize newSize, const ShownLook& look) {
    {
        kit::Transaction transaction;
        // The container resize animates only when animatesResize allows it. Its transaction closes
        // before the inner shadow, scale and contents follow.
        transaction.setDisableActions(!animatesResize(oldSize));
        container_->setFrame(QRectF(QPointF(0.0, 0.0), QSizeF(newSize)));
    }
    innerShadow_.fit(innerShadowFit());
    showScale(look.scale);
    layoutContents(look);
}

void ButtonDrawing::setExtraIntrinsicSize(QSizeF size) {
    extraIntrinsicSize_ = size;
    // The extra size sits outside the cached base, so only invalidation is needed.
    view_.invalidateIntrinsicContentSize();
}

void ButtonDrawing::contentSizeDidChange() {
    intrinsicBase_.reset();
    view_.invalidateIntrinsicContentSize();
}

QSizeF ButtonDrawing::intrinsicSize(const ShownLook& normal, const ShownLook& current) const {
    // The base comes from the normal look, not the current one, and is cached until
    // contentSizeDidChange. A 60×17 title beside a 16×16 image gives 76×17, plus padding 100×25.
    if (!intrinsicBase_) {
        const std::optional<QSizeF> title =
            showsTitle(normal) ? std::optional(measure(normal.title, view_.font())) : std::nullopt;
        const std::optional<QSizeF> image =
            showsImage(normal) ? std::optional(pointSize(*normal.image)) : std::nullopt;
        intrinsicBase_ = ButtonContentLayout::contentSize(title, image, imagePosition_) +
                         QSizeF(2.0 * horizontalPadding, 2.0 * verticalPadding);
    }
    QSizeF size = *intrinsicBase_ + extraIntrinsicSize_;
    // Spacing adds width only, and only while the current look shows both image and title.
    if (contentSpacing_ && showsImage(current) && showsTitle(current)) {
        size.rwidth() += *contentSpacing_;
    }
    return size;
}

} // namespace components
