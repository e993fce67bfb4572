/*
 * Implements the push button. Mouse, key and visibility events set the pressed, hover and selected
 * flags, and updateState turns these and the enabled flag into one State. look_ keeps every value
 * per state and answers what a state shows; drawing_ puts that on the layers. Each setter
 * therefore stores into look_ first and pushes to drawing_ only when the change is visible in the
 * current state. Clicks come from a release inside after a tracked press, from a released Space,
 * from Return when enabled for it, and from the key equivalent, and all of them end in the clicked
 * signal.
 */
#include "components/Button.h"

#include "components/ButtonAccessibility.h"
#include "components/FocusRing.h"
#include "kit/ui/Layer.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace components {

namespace {

constexpr double defaultFontSize = 12.0;

// Return or keypad Enter counts only with no modifier except the keypad flag, which is masked out;
// Shift+Return, for example, does not count.
bool isPlainReturn(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

// look_ is declared before drawing_, so it is already built when drawing_ receives the normal
// state's look; the key equivalent clicks through performClick, which checks enabled.
Button::Button(QWidget* parent, kit::DisplayLink* link)
    : View(parent, link), drawing_(*this, look_.shown(State::normal)),
      keyEquivalent_(*this, [this] { performClick(); }) {
    ButtonAccessibility::install();
    // Buttons take focus from the keyboard only: a click must not take it
    // from a text field the user is typing in.
    setFocusPolicy(Qt::TabFocus);
    QFont font = this->font();
    font.setPointSizeF(defaultFontSize);
    setFont(font);
    drawing_.titleChanged(shownLook());
}

Button::Button(const QString& title, QWidget* parent, kit::DisplayLink* link)
    : Button(parent, link) {
    setTitle(title);
    // Unlike the empty constructor, a titled button is set to show no image.
    setImagePosition(ImagePosition::noImage);
}

Button::~Button() = default;

void Button::addLook(const ButtonLook& look) {
    // Every state and part is visited, but only values the look holds are passed on, each through
    // the matching setter, so values of the current state reach the drawing at once.
    for (const State state : allStates) {
        for (const ColorableContent part : allContents) {
            if (const auto color = look.color(part, state)) {
                setColor(color, part, state);
            }
        }
        if (const auto title = look.title(state)) {
            setTitle(title, state);
        }
        if (const auto image = look.image(state)) {
            setImage(image, state);
        }
        if (const auto alpha = look.alpha(state)) {
            setAlpha(*alpha, state);
        }
        if (const auto scale = look.scale(state)) {
            setScale(*scale, state);
        }
    }
}

// Colours

void Button::setColor(std::optional<QColor> color, Some<ColorableContent> contents,
                      Some<State> states) {
    for (const ColorableContent content : allContents) {
        for (const State state : allStates) {
            // Drawing happens only for a part and state asked for, a change look_.setColor
            // reports, and the current state; everything else is just stored.
            if (!contents.contains(content) || !states.contains(state) ||
                !look_.setColor(color, content, state) || state != state_) {
                continue;
            }
            // A colour nobody has seen yet is not faded from: the first
            // frames show the button's own colours and the display link
            // stays still.
            drawing_.showColor(content, currentColor(content), drawing_.isOnScreen());
        }
    }
}

std::optional<QColor> Button::color(ColorableContent content, State state) const {
    return look_.color(content, state);
}

QColor Button::currentColor(ColorableContent content) const {
    return look_.shownColor(content, state_);
}

void Button::updateLayer() {
    View::updateLayer();
    // After the view's own pass, every colour of the current state goes to the drawing; the
    // setNeedsDisplay in updateState lands here.
    drawing_.showColors(shownLook());
}

// Titles and images

void Button::setTitle(const QString& title) {
    // Repeating the same title returns early, so no accessibility event or size change fires.
    if (title == this->title()) {
        return;
    }
    look_.setTitle(title, State::normal);
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    // The intrinsic size measures the normal look, so it is redone even while another state's own
    // title is showing.
    drawing_.contentSizeDidChange();
    // A redraw happens only when the current state actually shows this title, that is, when it has
    // no title of its own.
    if (look_.shownTitle(state_) == title) {
        drawing_.titleChanged(shownLook());
    }
}

void Button::setTitle(std::optional<QString> title, State state) {
    // normal goes through the one-argument setter, so size and accessibility handling stay in one
    // place; none becomes an empty title.
    if (state == State::normal) {
        setTitle(title.value_or(QString()));
        return;
    }
    look_.setTitle(title, state);
    // Also when the current state's own title goes: its place falls back to
    // the button's title.
    if (state == state_ || (title && *title == look_.shownTitle(state_))) {
        drawing_.titleChanged(shownLook());
    }
}

void Button::setImage(const QImage& image) {
    // A false return from look_.setImage ends here with nothing redone.
    if (!look_.setImage(image, State::normal)) {
        return;
    }
    drawing_.contentSizeDidChange();
    // A redraw happens only when the image the current state shows is the new normal image,
    // meaning the state falls back to it.
    if (sameImages(look_.shownImage(state_), look_.image(State::normal))) {
        drawing_.imageChanged(shownLook());
    }
}

void Button::setImage(std::optional<QImage> image, State state) {
    if (state == State::normal) {
        setImage(image.value_or(QImage()));
        return;
    }
    (void)look_.setImage(std::move(image), state);
    if (state == state_) {
        drawing_.imageChanged(shownLook());
    }
}

void Button::setImageRenderedAsTemplate(bool rendered) {
    drawing_.setImageRenderedAsTemplate(rendered, shownLook());
}

void Button::setImagePosition(ImagePosition position) {
    drawing_.setImagePosition(position, shownLook());
}

void Button::setImageScaling(ImageScaling scaling) {
    drawing_.setImageScaling(scaling, shownLook());
}

void Button::setContentSpacing(std::optional<double> spacing) {
    drawing_.setContentSpacing(spacing, shownLook());
}

// Per-state alpha and scale

void Button::setAlpha(double alpha, State state) {
    look_.setAlpha(alpha, state);
    if (state == state_) {
        setAlphaValue(alpha);
    }
}

void Button::setScale(double scale, State state) {
    look_.setScale(scale, state);
    if (state == state_) {
        drawing_.showScale(scale);
    }
}

// Glow and inner shadow

void Button::setGlowRadius(double radius) {
    drawing_.setGlowRadius(radius, shownLook());
}

void Button::setGlowOpacity(double opacity) {
    drawing_.setGlowOpacity(opacity, shownLook());
}

void Button::setInnerShadowRadius(double radius) {
    drawing_.setInnerShadowRadius(radius, shownLook());
}

void Button::setInnerShadowOpacity(double opacity) {
    drawing_.setInnerShadowOpacity(opacity, shownLook());
}

// State

void Button::setPressed(bool pressed) {
    // Each flag setter ignores repeats, so updateState runs only on a real change.
    if (pressed == pressed_) {
        return;
    }
    pressed_ = pressed;
    updateState();
}

void Button::setHover(bool hover) {
    if (hover == hover_) {
        return;
    }
    hover_ = hover;
    updateState();
}

void Button::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    updateState();
}

void Button::updateState() {
    // The order is disabled, then pressed, then selected, then hover. For example, pressing a
    // selected button under the pointer shows pressed; on release it shows selected, not hover.
    State next = State::normal;
    if (!isEnabled()) {
        next = State::disabled;
    } else if (pressed_) {
        next = State::pressed;
    } else if (selected_) {
        next = State::selected;
    } else if (hover_) {
        next = State::hover;
    }
    // No change means no handler call and no redraw.
    if (next == state_) {
        return;
    }
    state_ = next;
    // The drawing shows the new state before the handler runs, so the handler sees it applied.
    drawing_.showState(shownLook());
    if (stateChangedHandler_) {
        stateChangedHandler_(state_);
    }
    // The colours move to the new state's with the next colour pass.
    setNeedsDisplay();
}

// Geometry

void Button::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    // Buttons take focus from the keyboard only: a focused one shows it.
    if (hasFocus()) {
        paintFocusRing(*this, cornerRadius());
    }
    drawing_.didDraw();
}

void Button::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // Resize events that keep the same size are skipped, so the drawing lays out again only on a
    // real change.
    if (event->size() != event->oldSize()) {
        drawing_.resized(event->oldSize(), event->size(), shownLook());
    }
}

kit::IntrinsicSize Button::intrinsicContentSize() const {
    const QSizeF size = drawing_.intrinsicSize(look_.shown(State::normal), shownLook());
    return {size.width(), size.height()};
}

QSize Button::sizeHint() const {
    const QSizeF size = drawing_.intrinsicSize(look_.shown(State::normal), shownLook());
    // Each side is rounded up, so 80.2 × 24.0 points give a hint of 81 × 24.
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

// Events

void Button::changeEvent(QEvent* event) {
    View::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        drawing_.fontChanged(shownLook());
        break;
    case QEvent::EnabledChange:
        // A disabled button is not the target of clicks: they reach what lies
        // beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
        // A press still tracked when the button turns disabled ends without a click, but the click
        // handler still receives the press.
        if (!isEnabled() && press_) {
            finishPress(false);
        }
        updateState();
        break;
    default:
        break;
    }
}

void Button::showEvent(QShowEvent* event) {
    View::showEvent(event);
    // In a new window, colours still moving belong to another time. Showing
    // again in the same window (after a fade, say) keeps what runs.
    if (window() != shownIn_) {
        shownIn_ = window();
        layer().removeAll();
    }
}

void Button::hideEvent(QHideEvent* event) {
    View::hideEvent(event);
    // A hidden button gets no release: the press ends here.
    if (press_) {
        finishPress(false);
    }
    // A Space held while hiding is dropped too, so its later release does not click.
    spacePressed_ = false;
    setHover(false);
    setPressed(false);
}

void Button::pointerEntered() {
    const QWidget* modal = QApplication::activeModalWidget();
    // A modal widget that is the button's own window still allows hover.
    setHover(modal == nullptr || modal == window());
}

void Button::enterEvent(QEnterEvent* event) {
    View::enterEvent(event);
    pointerEntered();
}

void Button::leaveEvent(QEvent* event) {
    View::leaveEvent(event);
    setHover(false);
}

void Button::mousePressEvent(QMouseEvent* event) {
    // Only a left press inside the enabled button starts tracking; a second press while one is
    // tracked is ignored and passes on to the parent.
    if (event->button() != Qt::LeftButton || !isEnabled() ||
        !QRectF(rect()).contains(event->position()) || press_) {
        event->ignore();
        return;
    }
    // The event is only valid while it is delivered, so a clone is kept for the click handler at
    // release.
    press_.reset(event->clone());
    setPressed(true);
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !press_) {
        event->ignore();
        return;
    }
    // A release outside, or while disabled, ends the press without a click; the click handler
    // still runs.
    finishPress(QRectF(rect()).contains(event->position()) && isEnabled());
}

void Button::finishPress(bool clicked) {
    // press_ is emptied first, so a press or release that arrives while clicked is emitted sees no
    // press in progress.
    const std::unique_ptr<QMouseEvent> press = std::move(press_);
    const QPointer<Button> self(this);
    if (clicked) {
        emit this->clicked();
        // Whoever was told may have closed what held the button.
        if (!self) {
            return;
        }
    }
    setPressed(false);
    if (clickHandler_ && press) {
        clickHandler_(*press);
    }
}

void Button::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press is accepted and dropped, so nothing beneath sees it; otherwise it counts as
    // a new press.
    if (ignoresMultiClick_) {
        event->accept();
        return;
    }
    mousePressEvent(event);
}

bool Button::event(QEvent* event) {
    // Claimed before any key equivalent (a dialog's default button) sees it.
    if (event->type() == QEvent::ShortcutOverride && returnClicksWhenFocused_ &&
        isPlainReturn(static_cast<const QKeyEvent&>(*event))) {
        event->accept();
        return true;
    }
    return View::event(event);
}

void Button::keyPressEvent(QKeyEvent* event) {
    if (returnClicksWhenFocused_ && isPlainReturn(*event)) {
        // An auto-repeated Return is swallowed without clicking, so holding the key clicks once.
        if (!event->isAutoRepeat()) {
            performClick();
        }
        return;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat()) {
            // Space only shows the pressed look; the click comes on release, in keyReleaseEvent.
            spacePressed_ = true;
            setPressed(true);
        }
        return;
    }
    View::keyPressEvent(event);
}

void Button::keyReleaseEvent(QKeyEvent* event) {
    // Only a Space this button saw pressed counts, and repeats are ignored, so a held Space clicks
    // once at the real release.
    if (event->key() == Qt::Key_Space && spacePressed_) {
        if (event->isAutoRepeat()) {
            return;
        }
        spacePressed_ = false;
        setPressed(false);
        performClick();
        return;
    }
    View::keyReleaseEvent(event);
}

void Button::performClick() {
    // A disabled button emits nothing; Space, Return and the key equivalent all come through here.
    if (isEnabled()) {
        emit clicked();
    }
}

} // namespace components
