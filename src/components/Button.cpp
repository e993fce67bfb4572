#include "components/Button.h"
#include "components/FocusRing.h"

#include "components/AnimateColor.h"
#include "components/ButtonAccessibility.h"
#include "kit/ui/AnimationGroup.h"
#include "kit/ui/Layer.h"
#include "kit/ui/TextLayer.h"
#include "kit/ui/Transaction.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainterPath>
#include <QShortcut>
#include <algorithm>
#include <cmath>

namespace components {

namespace {

using State = Button::State;
using ColorableContent = Button::ColorableContent;

// Room a push button leaves around its content, in points.
constexpr double horizontalPadding = 12.0;
constexpr double verticalPadding = 4.0;
constexpr double defaultFontSize = 12.0;

std::size_t index(ColorableContent content) {
    return static_cast<std::size_t>(content);
}

QColor defaultColor(ColorableContent content) {
    switch (content) {
    case ColorableContent::title:
    case ColorableContent::image:
        return {0, 0, 0};
    case ColorableContent::border:
        return {128, 128, 128};
    case ColorableContent::background:
    case ColorableContent::glow:
    case ColorableContent::innerShadow:
        break;
    }
    return {0, 0, 0, 0};
}

bool sameColors(const std::optional<QColor>& a, const std::optional<QColor>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return sameColor(*a, *b);
}

// Null images count as none.
std::optional<QImage> present(const QImage& image) {
    return image.isNull() ? std::nullopt : std::optional(image);
}

bool sameImages(const std::optional<QImage>& a, const std::optional<QImage>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->cacheKey() == b->cacheKey() || *a == *b;
}

QSizeF pointSize(const QImage& image) {
    return image.deviceIndependentSize();
}

double fontPoints(const QFont& font) {
    return font.pointSizeF() > 0.0 ? font.pointSizeF() : font.pixelSize();
}

// The size a string needs in a font, measured as the title layer draws it.
QSizeF measure(const QString& text, const QFont& font) {
    kit::TextLayer probe;
    probe.setFont(font);
    probe.setFontSize(fontPoints(font));
    probe.setString(text);
    return probe.preferredSize();
}

} // namespace

bool Button::StillLayers::allowsImplicitAnimation(const kit::Layer&, kit::LayerProperty) const {
    return kit::AnimationGroup::allowsImplicitAnimation();
}

Button::Button(QWidget* parent, kit::DisplayLink* link)
    : View(parent, link), container_(std::make_shared<kit::Layer>()),
      titleLayer_(std::make_shared<kit::TextLayer>()), imageLayer_(std::make_shared<kit::Layer>()),
      imageMask_(std::make_shared<kit::Layer>()) {
    setUp();
}

Button::Button(const QString& title, QWidget* parent, kit::DisplayLink* link)
    : Button(parent, link) {
    setTitle(title);
    setImagePosition(ImagePosition::noImage);
}

Button::~Button() = default;

void Button::setUp() {
    ButtonAccessibility::install();
    // Buttons take focus from the keyboard only: a click must not take it
    // from a text field the user is typing in.
    setFocusPolicy(Qt::TabFocus);

    kit::Transaction transaction;
    transaction.setDisableActions(true);
    layer().setMasksToBounds(false);
    layer().setBorderColor(currentColor(ColorableContent::border));
    layer().setBackgroundColor(currentColor(ColorableContent::background));

    container_->setMasksToBounds(false);
    container_->setShadowOffset({0.0, 0.0});
    container_->setShadowRadius(glowRadius_);
    container_->setShadowOpacity(glowOpacity_);
    container_->setShadowColor(currentColor(ColorableContent::glow));
    layer().addSublayer(container_);

    titleLayer_->setDelegate(&stillLayers_);
    titleLayer_->setForegroundColor(currentColor(ColorableContent::title));
    imageLayer_->setDelegate(&stillLayers_);
    imageLayer_->setMasksToBounds(true);
    imageLayer_->setBackgroundColor(currentColor(ColorableContent::image));

    QFont font = this->font();
    font.setPointSizeF(defaultFontSize);
    setFont(font);
    updateTitle();
    updateImage(true);
}

// Colours

void Button::setColor(std::optional<QColor> color, Some<ColorableContent> contents,
                      Some<State> states) {
    for (const ColorableContent content : contents) {
        for (const State state : states) {
            auto& stored = colors_[index(content)][state];
            if (sameColors(stored, color)) {
                continue;
            }
            stored = color;
            if (state == state_) {
                // A colour nobody has seen yet is not faded from: the first
                // frames show the button's own colours and the display link
                // stays still.
                updateColor(content, isOnScreen());
            }
        }
    }
}

std::optional<QColor> Button::color(ColorableContent content, State state) const {
    return colors_[index(content)][state];
}

QColor Button::currentColor(ColorableContent content) const {
    return colors_[index(content)].shown(state_, defaultColor(content));
}

void Button::updateColor(ColorableContent content, bool animated) {
    kit::Layer* target = nullptr;
    const char* keyPath = "backgroundColor";
    switch (content) {
    case ColorableContent::title:
        target = titleLayer_.get();
        keyPath = "foregroundColor";
        animated = animated && titleAnimatable_;
        break;
    case ColorableContent::image:
        if (imageTemplate_) {
            target = imageLayer_.get();
        }
        break;
    case ColorableContent::background:
        target = &layer();
        break;
    case ColorableContent::border:
        target = &layer();
        keyPath = "borderColor";
        break;
    case ColorableContent::glow:
        if (glowIsOn()) {
            target = container_.get();
            keyPath = "shadowColor";
        }
        break;
    case ColorableContent::innerShadow:
        if (innerShadowIsOn()) {
            target = &innerShadow();
            keyPath = "shadowColor";
        }
        break;
    }
    if (target == nullptr) {
        return;
    }
    target->removeAll();
    animateColor(*target, currentColor(content), keyPath, animated ? animationDuration_ : 0.0);
}

void Button::updateLayer() {
    View::updateLayer();
    animateColor(layer(), currentColor(ColorableContent::background), "backgroundColor",
                 animationDuration_);
    animateColor(layer(), currentColor(ColorableContent::border), "borderColor",
                 animationDuration_);
    if (titleAnimatable_) {
        animateColor(*titleLayer_, currentColor(ColorableContent::title), "foregroundColor",
                     animationDuration_);
    } else {
        titleLayer_->removeAll();
        titleLayer_->setForegroundColor(currentColor(ColorableContent::title));
    }
    if (imageTemplate_) {
        animateColor(*imageLayer_, currentColor(ColorableContent::image), "backgroundColor",
                     animationDuration_);
    }
    if (glowIsOn()) {
        animateColor(*container_, currentColor(ColorableContent::glow), "shadowColor",
                     animationDuration_);
    }
    if (innerShadowIsOn()) {
        animateColor(innerShadow(), currentColor(ColorableContent::innerShadow), "shadowColor",
                     animationDuration_);
    }
}

// Titles and images

QString Button::shownTitle() const {
    return titles_.shown(state_, title_);
}

std::optional<QImage> Button::shownImage() const {
    return present(images_.shown(state_, image_));
}

bool Button::imageIsShown() const {
    return imagePosition_ != ImagePosition::noImage && shownImage().has_value();
}

bool Button::hasTitle() const {
    return imagePosition_ != ImagePosition::imageOnly && !shownTitle().isEmpty();
}

void Button::setTitle(const QString& title) {
    if (title == title_) {
        return;
    }
    title_ = title;
    titles_[State::normal] = title;
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    contentSizeDidChange();
    if (shownTitle() == title_) {
        updateTitle();
        layoutContents();
    }
}

void Button::setTitle(std::optional<QString> title, State state) {
    if (state == State::normal) {
        setTitle(title.value_or(QString()));
        return;
    }
    titles_[state] = title;
    // Also when the current state's own title goes: its place falls back to
    // the button's title.
    if (state == state_ || (title && *title == shownTitle())) {
        updateTitle();
        layoutContents();
    }
}

std::optional<QString> Button::title(State state) const {
    return titles_[state];
}

void Button::setImage(const QImage& image) {
    if (sameImages(present(image), present(image_))) {
        return;
    }
    image_ = image;
    images_[State::normal] = present(image);
    contentSizeDidChange();
    if (sameImages(shownImage(), present(image_))) {
        updateImage(true);
        layoutContents();
    }
}

void Button::setImage(std::optional<QImage> image, State state) {
    if (state == State::normal) {
        setImage(image.value_or(QImage()));
        return;
    }
    images_[state] = image && !image->isNull() ? image : std::nullopt;
    if (state == state_) {
        updateImage(true);
        layoutContents();
    }
}

std::optional<QImage> Button::image(State state) const {
    return images_[state];
}

void Button::updateTitle() {
    const QString title = shownTitle();
    titleLayer_->setString(title);
    const QFont font = this->font();
    if ((title.isEmpty() || title == previousTitle_) && previousFont_ == font) {
        previousTitle_ = title;
        return;
    }
    titleLayer_->setFont(font);
    titleLayer_->setFontSize(fontPoints(font));
    titleLayer_->setFrame(QRectF(QPointF(0.0, 0.0), titleLayer_->preferredSize()));
    previousFont_ = font;
    previousTitle_ = title;
}

void Button::updateImage(bool checkingPrevious) {
    const auto image = shownImage();
    if (!image) {
        return;
    }
    if (checkingPrevious && sameImages(previousImage_, image)) {
        return;
    }
    if (imageTemplate_) {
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

void Button::setImageRenderedAsTemplate(bool rendered) {
    if (rendered == imageTemplate_) {
        return;
    }
    imageTemplate_ = rendered;
    // The image layers hold the image the other way: fill them again.
    updateImage(false);
    updateColor(ColorableContent::image, false);
}

void Button::setImagePosition(ImagePosition position) {
    if (position == imagePosition_) {
        return;
    }
    imagePosition_ = position;
    contentSizeDidChange();
    layoutContents();
}

void Button::setImageScaling(ImageScaling scaling) {
    if (scaling == imageScaling_) {
        return;
    }
    imageScaling_ = scaling;
    layoutContents();
}

void Button::layoutContents() {
    const QSizeF bounds(size());
    if (bounds.isEmpty()) {
        return;
    }
    const bool imageShown = imageIsShown();
    const bool titleShown = hasTitle();
    {
        kit::Transaction transaction;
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
        imageSize = ButtonContentLayout::imageSize(pointSize(*shownImage()), bounds, imageScaling_);
        imageLayer_->setFrame(QRectF(QPointF(0.0, 0.0), *imageSize));
        kit::Transaction transaction;
        transaction.setDisableActions(true);
        imageMask_->setFrame(QRectF(QPointF(0.0, 0.0), *imageSize));
    }
    const std::optional<QSizeF> titleSize =
        titleShown ? std::optional(titleLayer_->bounds().size()) : std::nullopt;
    const auto placement =
        ButtonContentLayout::place(bounds, titleSize, imageSize, imagePosition_, contentSpacing_);
    if (placement.title) {
        titleLayer_->setFrame(QRectF(*placement.title, titleLayer_->bounds().size()));
    }
    if (placement.image) {
        imageLayer_->setFrame(QRectF(*placement.image, imageLayer_->bounds().size()));
    }
}

// Per-state alpha and scale

void Button::setAlpha(double alpha, State state) {
    alphas_[state] = alpha;
    if (state == state_) {
        setAlphaValue(alpha);
    }
}

void Button::setScale(double scale, State state) {
    scales_[state] = scale;
    if (state == state_) {
        updateScale();
    }
}

void Button::updateScale() {
    const double scale = scales_.shown(state_, 1.0);
    if (scale == previousScale_ || !(scale > 0.0)) {
        return;
    }
    previousScale_ = scale;
    // The container has no delegate: the change animates.
    container_->setTransform(kit::LayerTransform::scale(scale));
}

// Appearance

void Button::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    layer().setCornerRadius(radius);
    if (innerShadowIsOn()) {
        kit::Transaction transaction;
        transaction.setDisableActions(true);
        innerShadow().setCornerRadius(radius);
    }
}

void Button::setBorderWidth(double width) {
    borderWidth_ = width;
    layer().setBorderWidth(width);
}

void Button::setGlowRadius(double radius) {
    glowRadius_ = radius;
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    container_->setShadowRadius(radius);
    updateColor(ColorableContent::glow, false);
}

void Button::setGlowOpacity(double opacity) {
    glowOpacity_ = opacity;
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    container_->setShadowOpacity(opacity);
    updateColor(ColorableContent::glow, false);
}

kit::Layer& Button::innerShadow() {
    if (innerShadow_) {
        return *innerShadow_;
    }
    innerShadow_ = std::make_shared<kit::Layer>();
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    innerShadow_->setMasksToBounds(true);
    innerShadow_->setShadowOffset({0.0, 0.0});
    innerShadow_->setShadowRadius(innerShadowRadius_);
    innerShadow_->setShadowOpacity(innerShadowOpacity_);
    innerShadow_->setShadowColor(currentColor(ColorableContent::innerShadow));
    updateInnerShadowPath();
    layer().addSublayer(innerShadow_);
    return *innerShadow_;
}

void Button::setInnerShadowRadius(double radius) {
    if (radius == innerShadowRadius_) {
        return;
    }
    innerShadowRadius_ = radius;
    {
        kit::Transaction transaction;
        transaction.setDisableActions(true);
        innerShadow().setShadowRadius(radius);
    }
    // Turned on after the first layout, the ring is still to be made.
    updateInnerShadowPath();
    updateColor(ColorableContent::innerShadow, true);
}

void Button::setInnerShadowOpacity(double opacity) {
    if (opacity == innerShadowOpacity_) {
        return;
    }
    innerShadowOpacity_ = opacity;
    {
        kit::Transaction transaction;
        transaction.setDisableActions(true);
        innerShadow().setShadowOpacity(opacity);
    }
    updateInnerShadowPath();
    updateColor(ColorableContent::innerShadow, true);
}

void Button::setInnerShadowWeight(double weight) {
    if (weight == innerShadowWeight_) {
        return;
    }
    innerShadowWeight_ = weight;
    // The ring is made of the weight, so a new weight needs a new ring even
    // when the layer already covers the bounds.
    updateInnerShadowPath(true);
}

void Button::updateInnerShadowPath(bool force) {
    if (!innerShadowIsOn() || !innerShadow_) {
        return;
    }
    const QRectF bounds(QPointF(0.0, 0.0), QSizeF(size()));
    if (!force && innerShadow_->frame() == bounds) {
        return;
    }
    kit::Transaction transaction;
    transaction.setDisableActions(!animatesResize(innerShadow_->frame().size().toSize()));
    innerShadow_->setCornerRadius(cornerRadius_);
    innerShadow_->setFrame(bounds);
    // The bounds traced one way and the grown rectangle the other: under the
    // non-zero rule only the ring between them casts the shadow, which the
    // layer's rounded clipping then shows along the inside of the edge.
    QPainterPath ring;
    ring.moveTo(0.0, 0.0);
    ring.lineTo(0.0, bounds.bottom());
    ring.lineTo(bounds.right(), bounds.bottom());
    ring.lineTo(bounds.right(), 0.0);
    ring.closeSubpath();
    const double weight = innerShadowWeight_;
    ring.addRect(bounds.adjusted(-weight, -weight, weight, weight));
    innerShadow_->setShadowPath(ring);
}

void Button::setExtraIntrinsicSize(QSizeF size) {
    extraIntrinsicSize_ = size;
    invalidateIntrinsicContentSize();
}

void Button::setContentSpacing(std::optional<double> spacing) {
    contentSpacing_ = spacing;
    invalidateIntrinsicContentSize();
    layoutContents();
}

// State

void Button::setPressed(bool pressed) {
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
    if (next == state_) {
        return;
    }
    state_ = next;
    applyStateChange();
}

void Button::applyStateChange() {
    const QString title = shownTitle();
    if (!previousTitle_ || *previousTitle_ != title) {
        updateTitle();
        updateImage(true);
        layoutContents();
    } else {
        const bool imageChanged = !sameImages(shownImage(), previousImage_);
        updateTitle();
        updateImage(true);
        if (imageChanged) {
            layoutContents();
        }
    }
    updateScale();
    setAlphaValue(alphas_.shown(state_, 1.0));
    if (stateChangedHandler_) {
        stateChangedHandler_(state_);
    }
    setNeedsDisplay();
}

// Geometry

bool Button::animatesResize(QSize oldSize) const {
    // A new widget has a size before its first layout (100 × 30): only a size
    // that was drawn is one to move from.
    return isOnScreen() && !oldSize.isEmpty();
}

void Button::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    // Buttons take focus from the keyboard only: a focused one shows it.
    if (hasFocus()) {
        paintFocusRing(*this, cornerRadius_);
    }
    drawn_ = true;
}

void Button::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (event->size() == event->oldSize()) {
        return;
    }
    {
        kit::Transaction transaction;
        transaction.setDisableActions(!animatesResize(event->oldSize()));
        container_->setFrame(QRectF(QPointF(0.0, 0.0), QSizeF(event->size())));
    }
    updateInnerShadowPath();
    updateScale();
    layoutContents();
}

void Button::contentSizeDidChange() {
    intrinsicBase_.reset();
    invalidateIntrinsicContentSize();
}

QSizeF Button::baseIntrinsicSize() const {
    if (intrinsicBase_) {
        return *intrinsicBase_;
    }
    const QSizeF title = imagePosition_ == ImagePosition::imageOnly || title_.isEmpty()
                             ? QSizeF(0.0, 0.0)
                             : measure(title_, font());
    const QSizeF image = imagePosition_ != ImagePosition::noImage && !image_.isNull()
                             ? pointSize(image_)
                             : QSizeF(0.0, 0.0);
    QSizeF content;
    switch (imagePosition_) {
    case ImagePosition::imageBelow:
    case ImagePosition::imageAbove:
        content = {std::max(title.width(), image.width()), title.height() + image.height()};
        break;
    case ImagePosition::imageOverlaps:
        content = title.expandedTo(image);
        break;
    default:
        content = {title.width() + image.width(), std::max(title.height(), image.height())};
        break;
    }
    intrinsicBase_ = content + QSizeF(2.0 * horizontalPadding, 2.0 * verticalPadding);
    return *intrinsicBase_;
}

QSizeF Button::intrinsicSize() const {
    QSizeF size = baseIntrinsicSize() + extraIntrinsicSize_;
    if (contentSpacing_ && imageIsShown() && hasTitle()) {
        size.rwidth() += *contentSpacing_;
    }
    return size;
}

kit::IntrinsicSize Button::intrinsicContentSize() const {
    const QSizeF size = intrinsicSize();
    return {size.width(), size.height()};
}

QSize Button::sizeHint() const {
    const QSizeF size = intrinsicSize();
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

// Events

void Button::changeEvent(QEvent* event) {
    View::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        if (previousFont_ != font()) {
            contentSizeDidChange();
            updateTitle();
            layoutContents();
        }
        break;
    case QEvent::EnabledChange:
        // A disabled button is not the target of clicks: they reach what lies
        // beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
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
    spacePressed_ = false;
    setHover(false);
    setPressed(false);
}

void Button::pointerEntered() {
    const QWidget* modal = QApplication::activeModalWidget();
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
    if (event->button() != Qt::LeftButton || !isEnabled() ||
        !QRectF(rect()).contains(event->position()) || press_) {
        event->ignore();
        return;
    }
    press_.reset(event->clone());
    setPressed(true);
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !press_) {
        event->ignore();
        return;
    }
    finishPress(QRectF(rect()).contains(event->position()) && isEnabled());
}

void Button::finishPress(bool clicked) {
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
    if (ignoresMultiClick_) {
        event->accept();
        return;
    }
    mousePressEvent(event);
}

namespace {

bool isPlainReturn(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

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
        if (!event->isAutoRepeat()) {
            performClick();
        }
        return;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat()) {
            spacePressed_ = true;
            setPressed(true);
        }
        return;
    }
    View::keyPressEvent(event);
}

void Button::keyReleaseEvent(QKeyEvent* event) {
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
    if (isEnabled()) {
        emit clicked();
    }
}

void Button::setKeyEquivalent(const QString& key) {
    if (key == keyEquivalent_) {
        return;
    }
    keyEquivalent_ = key;
    delete shortcut_;
    delete enterShortcut_;
    if (key.isEmpty()) {
        return;
    }
    QKeySequence sequence;
    if (key == QStringLiteral("\r")) {
        sequence = QKeySequence(Qt::Key_Return);
        // The keypad's Enter counts as Return.
        enterShortcut_ = new QShortcut(QKeySequence(Qt::Key_Enter), this);
        connect(enterShortcut_, &QShortcut::activated, this, &Button::performClick);
    } else if (key == QStringLiteral("\x1b")) {
        sequence = QKeySequence(Qt::Key_Escape);
    } else {
        sequence = QKeySequence(key);
    }
    shortcut_ = new QShortcut(sequence, this);
    connect(shortcut_, &QShortcut::activated, this, &Button::performClick);
}

} // namespace components
