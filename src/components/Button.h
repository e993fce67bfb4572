#pragma once

#include "components/ButtonContentLayout.h"
#include "kit/ui/LayerDelegate.h"
#include "kit/ui/View.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QMouseEvent;
class QShortcut;

namespace kit {
class Layer;
class TextLayer;
} // namespace kit

namespace components {

// The installer's push button. It keeps a button's behaviour (the clicked
// signal on a release inside, title, image, font, enabled, size hint, focus by
// Tab and activation with Space, a key equivalent) but draws only its layer
// tree, and every visible property can differ per interaction state: the
// colours of six parts, the title, the image, the view's alpha and a scale of
// the content. Colour changes between states animate; title and image are
// laid out again only when what is shown changed.
//
// Layers: the backing layer carries background and border; above it a
// container with the image and the title (it carries the glow and the
// scale), and on top, once configured, a layer casting the inner shadow.
//
// A disabled button is transparent to the mouse: a click goes to whatever lies
// beneath it.
class Button : public kit::View {
    Q_OBJECT

public:
    // Disabled wins over everything, then pressed, selected and hover.
    enum class State { normal = 0, hover = 1, selected = 2, pressed = 3, disabled = 4 };
    // The parts of the button that take a colour.
    enum class ColorableContent {
        title = 0,
        image = 1,
        background = 2,
        border = 3,
        glow = 4,
        innerShadow = 5,
    };
    using ImagePosition = ButtonContentLayout::ImagePosition;
    using ImageScaling = ButtonContentLayout::ImageScaling;

    static constexpr std::array allStates{State::normal, State::hover, State::selected,
                                          State::pressed, State::disabled};
    static constexpr std::array allContents{
        ColorableContent::title,  ColorableContent::image, ColorableContent::background,
        ColorableContent::border, ColorableContent::glow,  ColorableContent::innerShadow};

    // One or several states (or parts) a setter applies to:
    // `State::hover` or `{State::hover, State::pressed}`.
    template <typename Key> class Some {
    public:
        Some(Key key) : keys_{key} {}
        Some(std::initializer_list<Key> keys) : keys_(keys) {}
        auto begin() const { return keys_.begin(); }
        auto end() const { return keys_.end(); }

    private:
        std::vector<Key> keys_;
    };

    // What a state without a value of its own shows: the value of `normal`
    // (then the default), or the default.
    enum class Fallback { toNormal, toDefault };

    // A value per state, each optional, with the fallback of its kind.
    template <typename T, Fallback fallback> class PerState {
    public:
        // The state's own value.
        const std::optional<T>& operator[](State state) const {
            return values_[static_cast<std::size_t>(state)];
        }
        std::optional<T>& operator[](State state) {
            return values_[static_cast<std::size_t>(state)];
        }
        // The value the state shows.
        T shown(State state, const T& defaultValue) const {
            if (const auto& own = (*this)[state]) {
                return *own;
            }
            if (fallback == Fallback::toNormal) {
                return (*this)[State::normal].value_or(defaultValue);
            }
            return defaultValue;
        }

    private:
        std::array<std::optional<T>, allStates.size()> values_;
    };

    // An empty button; it shows an image on the left of the title once it has
    // both.
    explicit Button(QWidget* parent = nullptr, kit::DisplayLink* link = nullptr);
    // A button with a title and no image.
    explicit Button(const QString& title, QWidget* parent = nullptr,
                    kit::DisplayLink* link = nullptr);
    ~Button() override;

    // Per-state colours. A colour is shown at once (animated) when its state
    // is the current one; none removes what was stored. A state without a
    // colour of its own shows the one of `normal`, else the part's default.
    void setColor(std::optional<QColor> color, Some<ColorableContent> contents, Some<State> states);
    std::optional<QColor> color(ColorableContent content, State state) const;
    // The colour shown for the part in the current state.
    QColor currentColor(ColorableContent content) const;

    // The title: the one of `normal`, shown in every state without its own.
    QString title() const { return title_; }
    void setTitle(const QString& title);
    // For `normal` the same as setTitle(title); none clears other states.
    void setTitle(std::optional<QString> title, State state);
    std::optional<QString> title(State state) const;

    // The image (null for none): the one of `normal`, shown in every state
    // without its own. Its size in points is its size over its pixel ratio.
    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    void setImage(std::optional<QImage> image, State state);
    std::optional<QImage> image(State state) const;

    // Per-state view alpha and content scale; a state without one shows 1.
    // A scale of 0 or less is ignored.
    void setAlpha(double alpha, State state);
    void setScale(double scale, State state);

    ImagePosition imagePosition() const { return imagePosition_; }
    void setImagePosition(ImagePosition position);
    ImageScaling imageScaling() const { return imageScaling_; }
    void setImageScaling(ImageScaling scaling);
    // Whether a title is shown: never for an image-only button.
    bool hasTitle() const;

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    double glowRadius() const { return glowRadius_; }
    void setGlowRadius(double radius);
    double glowOpacity() const { return glowOpacity_; }
    void setGlowOpacity(double opacity);
    // The inner shadow shows while both its radius and opacity are above 0.
    double innerShadowRadius() const { return innerShadowRadius_; }
    void setInnerShadowRadius(double radius);
    double innerShadowOpacity() const { return innerShadowOpacity_; }
    void setInnerShadowOpacity(double opacity);
    // How thick the ring just outside the bounds that casts it is.
    double innerShadowWeight() const { return innerShadowWeight_; }
    void setInnerShadowWeight(double weight);

    // Seconds every colour change takes.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // Added to the size the content needs.
    QSizeF extraIntrinsicSize() const { return extraIntrinsicSize_; }
    void setExtraIntrinsicSize(QSizeF size);
    // The gap between image and title; none shares the free space evenly
    // between the two margins and the gap.
    std::optional<double> contentSpacing() const { return contentSpacing_; }
    void setContentSpacing(std::optional<double> spacing);
    bool isTitleAnimatable() const { return titleAnimatable_; }
    void setTitleAnimatable(bool animatable) { titleAnimatable_ = animatable; }
    // The image as a mask over the `image` colour, or drawn as it is.
    bool isImageRenderedAsTemplate() const { return imageTemplate_; }
    void setImageRenderedAsTemplate(bool rendered);

    // Called with the press after every press that began inside the enabled
    // button, whether it ended inside (and clicked) or not.
    void setClickHandler(std::function<void(const QMouseEvent&)> handler) {
        clickHandler_ = std::move(handler);
    }
    // Called after each change of the current state has been applied.
    void setStateChangedHandler(std::function<void(State)> handler) {
        stateChangedHandler_ = std::move(handler);
    }

    State currentState() const { return state_; }
    bool isPressed() const { return pressed_; }
    bool isHover() const { return hover_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    // The second press of a double click does nothing.
    bool ignoresMultiClick() const { return ignoresMultiClick_; }
    void setIgnoresMultiClick(bool ignores) { ignoresMultiClick_ = ignores; }
    // Return (and Enter) click the button while it has the focus, as Space
    // does, instead of reaching the window's default button: for buttons
    // that are links.
    bool returnClicksWhenFocused() const { return returnClicksWhenFocused_; }
    void setReturnClicksWhenFocused(bool clicks) { returnClicksWhenFocused_ = clicks; }
    // A key that clicks the button while its window is active and the button
    // visible and enabled: "\r" (Return or Enter), "\x1b" (Escape) or a key
    // sequence such as "Ctrl+W". Empty for none.
    QString keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(const QString& key);
    // A number its owner tells its buttons apart by.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // What the content needs plus extraIntrinsicSize, and plus the content
    // spacing across when image and title are both shown.
    kit::IntrinsicSize intrinsicContentSize() const override;
    QSize sizeHint() const override;

    // Clicks as a release inside would, when enabled.
    void performClick();

    // The layers, for those who check what the button shows.
    kit::Layer& containerLayer() const { return *container_; }
    kit::TextLayer& titleLayer() const { return *titleLayer_; }
    kit::Layer& imageLayer() const { return *imageLayer_; }
    // Null until the inner shadow was first configured.
    kit::Layer* innerShadowLayer() const { return innerShadow_.get(); }

signals:
    void clicked();

protected:
    // The colour pass: every colour animates to the current state's.
    void updateLayer() override;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Title and image layers change at once, as the view's own layer does,
    // unless an animation group allows otherwise.
    class StillLayers : public kit::LayerDelegate {
    public:
        bool allowsImplicitAnimation(const kit::Layer& layer,
                                     kit::LayerProperty property) const override;
    };

    void setUp();
    void setPressed(bool pressed);
    void setHover(bool hover);
    // The pointer came in: hover, unless another window is modal.
    void pointerEntered();
    void updateState();
    void applyStateChange();
    void updateColor(ColorableContent content, bool animated);
    void updateTitle();
    void updateImage(bool checkingPrevious);
    void layoutContents();
    void updateScale();
    // Rebuilds the ring's path when the layer does not cover the bounds yet,
    // or always when forced.
    void updateInnerShadowPath(bool force = false);
    kit::Layer& innerShadow();
    bool innerShadowIsOn() const { return innerShadowRadius_ > 0.0 && innerShadowOpacity_ > 0.0; }
    bool glowIsOn() const { return glowRadius_ > 0.0 && glowOpacity_ > 0.0; }
    QString shownTitle() const;
    std::optional<QImage> shownImage() const;
    bool imageIsShown() const;
    // Shown and drawn at least once: a change before that was never seen, so
    // it takes effect at once instead of animating.
    bool isOnScreen() const { return drawn_ && isVisible(); }
    // Layers without a delegate animate a resize only once the button is on
    // screen with a size: the first layout puts everything in place at once.
    bool animatesResize(QSize oldSize) const;
    void finishPress(bool clicked);
    void contentSizeDidChange();
    QSizeF baseIntrinsicSize() const;
    QSizeF intrinsicSize() const;

    StillLayers stillLayers_;
    std::shared_ptr<kit::Layer> container_;
    std::shared_ptr<kit::TextLayer> titleLayer_;
    std::shared_ptr<kit::Layer> imageLayer_;
    std::shared_ptr<kit::Layer> imageMask_;
    std::shared_ptr<kit::Layer> innerShadow_;

    std::array<PerState<QColor, Fallback::toNormal>, allContents.size()> colors_;
    // The title and image of `normal` are the button's own.
    PerState<QString, Fallback::toNormal> titles_;
    PerState<QImage, Fallback::toNormal> images_;
    PerState<double, Fallback::toDefault> alphas_;
    PerState<double, Fallback::toDefault> scales_;

    QString title_;
    QImage image_;
    ImagePosition imagePosition_ = ImagePosition::imageLeft;
    ImageScaling imageScaling_ = ImageScaling::proportionallyDown;
    double animationDuration_ = 0.1;
    QSizeF extraIntrinsicSize_{0.0, 0.0};
    std::optional<double> contentSpacing_;
    std::function<void(const QMouseEvent&)> clickHandler_;
    std::function<void(State)> stateChangedHandler_;
    bool titleAnimatable_ = false;
    bool imageTemplate_ = true;
    double cornerRadius_ = 0.0;
    double borderWidth_ = 0.0;
    double glowRadius_ = 0.0;
    double glowOpacity_ = 0.0;
    double innerShadowRadius_ = 0.0;
    double innerShadowOpacity_ = 0.0;
    double innerShadowWeight_ = 1.0;
    State state_ = State::normal;
    bool pressed_ = false;
    bool selected_ = false;
    bool hover_ = false;
    bool ignoresMultiClick_ = false;
    bool returnClicksWhenFocused_ = false;
    QString keyEquivalent_;
    QPointer<QShortcut> shortcut_;
    QPointer<QShortcut> enterShortcut_;
    // The window the button was last shown in.
    QPointer<QWidget> shownIn_;
    int tag_ = 0;

    // The press being tracked, until its release.
    std::unique_ptr<QMouseEvent> press_;
    bool spacePressed_ = false;

    std::optional<QString> previousTitle_;
    std::optional<QImage> previousImage_;
    std::optional<QFont> previousFont_;
    double previousScale_ = 1.0;
    mutable std::optional<QSizeF> intrinsicBase_;
    bool drawn_ = false;
};

} // namespace components
