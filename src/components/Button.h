#pragma once

#include "components/ButtonContentLayout.h"
#include "components/ButtonDrawing.h"
#include "components/ButtonKeyEquivalent.h"
#include "components/ButtonLook.h"
#include "kit/ui/View.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QMouseEvent;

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
// the content.
//
// The button itself is the control: it follows the mouse and the keys, picks
// the state and keeps the look of every state (ButtonLook). What the current
// state shows is put on the layers by its ButtonDrawing.
//
// A disabled button is transparent to the mouse: a click goes to whatever lies
// beneath it.
class Button : public kit::View {
    Q_OBJECT

public:
    using State = ButtonState;
    using ColorableContent = ButtonPart;
    template <typename Key> using Some = components::Some<Key>;
    using ImagePosition = ButtonContentLayout::ImagePosition;
    using ImageScaling = ButtonContentLayout::ImageScaling;

    static constexpr auto allStates = allButtonStates;
    static constexpr auto allContents = allButtonParts;

    // An empty button; it shows an image on the left of the title once it has
    // both.
    explicit Button(QWidget* parent = nullptr, kit::DisplayLink* link = nullptr);
    // A button with a title and no image.
    explicit Button(const QString& title, QWidget* parent = nullptr,
                    kit::DisplayLink* link = nullptr);
    ~Button() override;

    // The look of every state (ButtonLook tells what a state without a value
    // of its own shows). The setters below change one value each.
    const ButtonLook& look() const { return look_; }
    // Takes every value the look holds, as the setters below would; what it
    // does not hold stays as it was.
    void addLook(const ButtonLook& look);

    // Per-state colours. A colour is shown at once (animated) when its state
    // is the current one; none removes what was stored.
    void setColor(std::optional<QColor> color, Some<ColorableContent> contents, Some<State> states);
    std::optional<QColor> color(ColorableContent content, State state) const;
    // The colour shown for the part in the current state.
    QColor currentColor(ColorableContent content) const;

    // The title: the one of `normal`, shown in every state without its own.
    QString title() const { return look_.title(State::normal).value_or(QString()); }
    void setTitle(const QString& title);
    // For `normal` the same as setTitle(title); none clears other states.
    void setTitle(std::optional<QString> title, State state);
    std::optional<QString> title(State state) const { return look_.title(state); }

    // The image (null for none): the one of `normal`, shown in every state
    // without its own. Its size in points is its size over its pixel ratio.
    QImage image() const { return look_.image(State::normal).value_or(QImage()); }
    void setImage(const QImage& image);
    void setImage(std::optional<QImage> image, State state);
    std::optional<QImage> image(State state) const { return look_.image(state); }

    // Per-state view alpha and content scale; a state without one shows 1.
    // A scale of 0 or less is ignored.
    void setAlpha(double alpha, State state);
    void setScale(double scale, State state);

    ImagePosition imagePosition() const { return drawing_.imagePosition(); }
    void setImagePosition(ImagePosition position);
    ImageScaling imageScaling() const { return drawing_.imageScaling(); }
    void setImageScaling(ImageScaling scaling);
    // Whether a title is shown: never for an image-only button.
    bool hasTitle() const { return drawing_.showsTitle(shownLook()); }

    double cornerRadius() const { return drawing_.cornerRadius(); }
    void setCornerRadius(double radius) { drawing_.setCornerRadius(radius); }
    double borderWidth() const { return drawing_.borderWidth(); }
    void setBorderWidth(double width) { drawing_.setBorderWidth(width); }
    double glowRadius() const { return drawing_.glowRadius(); }
    void setGlowRadius(double radius);
    double glowOpacity() const { return drawing_.glowOpacity(); }
    void setGlowOpacity(double opacity);
    // The inner shadow shows while both its radius and opacity are above 0.
    double innerShadowRadius() const { return drawing_.innerShadow().radius(); }
    void setInnerShadowRadius(double radius);
    double innerShadowOpacity() const { return drawing_.innerShadow().opacity(); }
    void setInnerShadowOpacity(double opacity);
    // How thick the ring just outside the bounds that casts it is.
    double innerShadowWeight() const { return drawing_.innerShadow().weight(); }
    void setInnerShadowWeight(double weight) { drawing_.setInnerShadowWeight(weight); }

    // Seconds every colour change takes.
    double animationDuration() const { return drawing_.animationDuration(); }
    void setAnimationDuration(double seconds) { drawing_.setAnimationDuration(seconds); }
    // Added to the size the content needs.
    QSizeF extraIntrinsicSize() const { return drawing_.extraIntrinsicSize(); }
    void setExtraIntrinsicSize(QSizeF size) { drawing_.setExtraIntrinsicSize(size); }
    // The gap between image and title; none shares the free space evenly
    // between the two margins and the gap.
    std::optional<double> contentSpacing() const { return drawing_.contentSpacing(); }
    void setContentSpacing(std::optional<double> spacing);
    bool isTitleAnimatable() const { return drawing_.isTitleAnimatable(); }
    void setTitleAnimatable(bool animatable) { drawing_.setTitleAnimatable(animatable); }
    // The image as a mask over the `image` colour, or drawn as it is.
    bool isImageRenderedAsTemplate() const { return drawing_.isImageRenderedAsTemplate(); }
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
    // visible and enabled (see ButtonKeyEquivalent). Empty for none.
    QString keyEquivalent() const { return keyEquivalent_.key(); }
    void setKeyEquivalent(const QString& key) { keyEquivalent_.setKey(key); }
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
    kit::Layer& containerLayer() const { return drawing_.containerLayer(); }
    kit::TextLayer& titleLayer() const { return drawing_.titleLayer(); }
    kit::Layer& imageLayer() const { return drawing_.imageLayer(); }
    // Null until the inner shadow was first configured.
    kit::Layer* innerShadowLayer() const { return drawing_.innerShadowLayer(); }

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
    // What the current state shows.
    ShownLook shownLook() const { return look_.shown(state_); }
    void setPressed(bool pressed);
    void setHover(bool hover);
    // The pointer came in: hover, unless another window is modal.
    void pointerEntered();
    void updateState();
    void finishPress(bool clicked);

    ButtonLook look_;
    ButtonDrawing drawing_;
    ButtonKeyEquivalent keyEquivalent_;
    std::function<void(const QMouseEvent&)> clickHandler_;
    std::function<void(State)> stateChangedHandler_;
    State state_ = State::normal;
    bool pressed_ = false;
    bool selected_ = false;
    bool hover_ = false;
    bool ignoresMultiClick_ = false;
    bool returnClicksWhenFocused_ = false;
    // The window the button was last shown in.
    QPointer<QWidget> shownIn_;
    int tag_ = 0;

    // The press being tracked, until its release.
    std::unique_ptr<QMouseEvent> press_;
    bool spacePressed_ = false;
};

} // namespace components
