/*
 * Builds the installer's message card out of constraints on a kit::WidgetLayout. An invisible
 * edges_ widget stands for the card's bounds; the logo, title, message lines, accessory view and
 * buttons are each pinned to it, and each add call re-constrains everything that hangs below what
 * it added and lays out again. After layout, fitContent() resizes the dialog to whatever size
 * edges_ reached, and sizeHint() reports the same size. Parented into a MaskView, the dialog
 * watches that mask's height and caps the card at it. A button click dismisses the dialog through
 * ModalPresentation and then runs the action stored under the button's tag.
 */
#include "components/Dialog.h"

#include "components/Appearance.h"
#include "components/ContainerAccessibility.h"

#include "components/AssetImage.h"
#include "components/Button.h"
#include "components/ButtonStyles.h"
#include "components/ImageView.h"
#include "components/MaskView.h"
#include "components/MaskWindow.h"
#include "components/MiddleAlignedTextField.h"
#include "components/ModalPresentation.h"
#include "support/Log.h"
#include "support/Palette.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QScreen>

namespace components {

namespace {

using kit::LayoutAxis;
using kit::priority;

// The logo sits 24 below the card's top, and the card's bottom stays at least 24 below the logo.
constexpr double imageInset = 24;
// The smallest width a button of a pair asks for; a full-width button asks for two of these plus
// buttonSpacing, 2 × 120 + 10 = 250.
constexpr double halfButtonWidth = 120;
constexpr double buttonHeight = 32;

QGraphicsDropShadowEffect* shadow(double blur, QPointF offset) {
    auto* effect = new QGraphicsDropShadowEffect;
    // Black at alpha 77 of 255, about 30% opacity.
    effect->setColor(QColor(0, 0, 0, 77));
    effect->setBlurRadius(blur);
    effect->setOffset(offset);
    return effect;
}

// Maps the dialog's enum to the shared button style; translucent, and any value outside the enum,
// falls through to the translucent style.
components::ButtonStyle styleOf(Dialog::ButtonStyle style) {
    switch (style) {
    case Dialog::ButtonStyle::plain:
        return button_styles::plain();
    case Dialog::ButtonStyle::primary:
        return button_styles::primary();
    case Dialog::ButtonStyle::bordered:
        return button_styles::bordered();
    case Dialog::ButtonStyle::standard:
        return button_styles::standard();
    case Dialog::ButtonStyle::alert:
        return button_styles::alert();
    case Dialog::ButtonStyle::translucent:
        break;
    }
    return button_styles::translucent();
}

// Assistive technologies hear of a dialog named by its title, and of what it
// shows but its logo.
QAccessibleInterface* accessibilityFor(const QString&, QObject* object) {
    // The class name is ignored, so for a Dialog this answers whichever class of its ancestry is
    // asked about; any other object gets null.
    if (auto* dialog = qobject_cast<Dialog*>(object)) {
        // Children are filtered as for any container, so the logo is left out while it has neither
        // a heading nor an accessible name.
        return new ContainerAccessibility(dialog, QAccessible::Dialog);
    }
    return nullptr;
}

MiddleAlignedTextField* wrappingLine(const QString& text, QWidget& parent, const QFont& font,
                                     const QColor& color, kit::TextAlignment alignment) {
    auto* line = MiddleAlignedTextField::wrappingLabel(text, &parent);
    line->setFont(font);
    line->setTextColor(color);
    line->setAlignment(alignment);
    return line;
}

} // namespace

// Order matters here: edges_ is constrained before any content because every content constraint
// refers to edges(); the image comes before the title, whose top hangs from the image's bottom;
// the accessory view comes after the title, which it can hang from.
Dialog::Dialog(const QString& title, std::optional<QPixmap> image, QWidget* accessoryView,
               double width, QWidget* parent)
    : kit::View(parent), layout_(*this), edges_(new QWidget(this)) {
    // Installs the Dialog factory once per process, before the kit::View factory that
    // ContainerAccessibility::install() adds.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibilityFor);
        return true;
    }();
    (void)accessible;
    ContainerAccessibility::install();
    setAccessibleName(title);

    setBackgroundColor(colorOf(support::themeGray247));
    layer().setBackgroundColor(colorOf(support::themeGray247));
    layer().setCornerRadius(8);
    setNeedsDisplay();
    // A widget paints only inside itself; the card's shadow falls around it.
    setGraphicsEffect(shadow(16, QPointF(0, 0)));

    // The card's edges are laid out like its content, so that the dialog
    // learns the size its content asks for.
    edges_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Beneath the content in stacking order and transparent to the mouse, the edges widget never
    // takes a click meant for the content.
    edges_->lower();
    // Each resize of edges_ reaches eventFilter(), which makes the dialog follow its content's
    // size.
    edges_->installEventFilter(this);
    constrainEdges();

    addImageView(std::move(image));
    addTitleLabel(title, width);
    if (accessoryView != nullptr) {
        accessoryView->setParent(this);
        accessoryView_ = accessoryView;
        layoutAccessoryView();
    }
    // One layout pass now, so the dialog already has its size before it is presented.
    layoutSubtreeIfNeeded();
}

Dialog::~Dialog() = default;

void Dialog::constrainEdges() {
    // Width and height equal to 0 at priority 1 pull the card as small as anything stronger
    // allows, while content constraints push it out; a line with bottom at most edges bottom minus
    // 26 makes the card at least 26 taller than that line's bottom.
    kit::ConstraintSet set{
        edges().left() == layout_.root().left(), edges().top() == layout_.root().top(),
        (edges().width() == 0) | priority(1), (edges().height() == 0) | priority(1)};
    // Without a container there is no cap, and the card grows as tall as its content needs.
    if (heightLimit_) {
        // Below required: content that cannot fit however small the logo gets
        // still shows whole.
        set.add((edges().height() <= *heightLimit_) | priority(999));
    }
    constrain(*edges_, std::move(set));
}

void Dialog::addImageView(std::optional<QPixmap> image) {
    imageView_ = new ImageView(this);
    // Dragging the logo moves the window.
    imageView_->setCanMoveWindow(true);
    if (image) {
        imageView_->setPixmap(*image);
    } else if (auto logo = assetImage("AppLogo")) {
        imageView_->setPixmap(*logo);
        imageView_->setGraphicsEffect(shadow(6, QPointF(0, 4)));
    }
    // The logo is what gives way, square, when the card must be lower than
    // its content asks for (see limitHeight()).
    imageView_->setScaledContents(true);
    kit::LayoutItem& item = layout_.item(*imageView_);
    (void)layout_.setContentHuggingPriority(*imageView_, LayoutAxis::Horizontal, 750);
    for (const LayoutAxis axis : {LayoutAxis::Horizontal, LayoutAxis::Vertical}) {
        (void)layout_.setCompressionResistancePriority(*imageView_, axis, 250);
    }
    // The image is kept square and centred; its bottom is only bounded here, because the title's
    // top also hangs from it: a logo h high puts the title at 24 + h + 18.
    constrain(*imageView_, {item.top() == edges().top() + imageInset,
                            item.bottom() <= edges().bottom() - imageInset,
                            item.centerX() == edges().centerX(), item.width() == item.height()});
}

void Dialog::addTitleLabel(const QString& title, double width) {
    // The label starts empty and gets the title only when there is one, because layoutLabels()
    // tells an untitled dialog by the label's empty text.
    titleLabel_ = wrappingLine(QString(), *this, systemFont(13.5, QFont::DemiBold),
                               colorOf(support::themeGray53), kit::TextAlignment::Center);
    if (!title.isEmpty()) {
        titleLabel_->setText(title);
    }
    // A wrapping line takes the width the dialog gives it rather than
    // widening the dialog to its one-line width.
    (void)layout_.setCompressionResistancePriority(*titleLabel_, LayoutAxis::Horizontal, 250);
    kit::LayoutItem& item = layout_.item(*titleLabel_);
    // With the title pinned 26 in from each edge, a width of 400 prefers a 348-wide title and so a
    // 400-wide card, unless a stronger constraint needs more.
    constrain(*titleLabel_,
              {item.top() == layout_.item(*imageView_).bottom() + 18,
               item.bottom() <= edges().bottom() - inset, item.left() == edges().left() + inset,
               item.right() == edges().right() - inset,
               (item.width() == width - 2 * inset) | priority(750)});
}

Dialog& Dialog::addLabel(const QString& text, const QFont& font, const QColor& textColor,
                         kit::TextAlignment alignment) {
    auto* line = wrappingLine(text, *this, font, textColor, alignment);
    // A child added after its parent is shown stays hidden until shown explicitly.
    line->show();
    (void)layout_.setCompressionResistancePriority(*line, LayoutAxis::Horizontal, 250);
    labels_.push_back(line);
    // Each new line re-constrains every line, since what follows hangs from the last one.
    layoutLabels();
    layoutSubtreeIfNeeded();
    return *this;
}

void Dialog::layoutLabels() {
    if (labels_.empty()) {
        return;
    }
    kit::LayoutItem& title = layout_.item(*titleLabel_);
    // Without a title the first line takes its place.
    const bool titled = !titleLabel_->text().isEmpty();
    kit::YAnchor anchor = titled ? title.bottom() : title.top();
    double gap = titled ? 8 : 0;
    for (MiddleAlignedTextField* line : labels_) {
        kit::LayoutItem& item = layout_.item(*line);
        constrain(*line,
                  {item.top() == anchor + gap, item.left() == title.left(),
                   item.right() == title.right(), item.bottom() <= edges().bottom() - inset});
        anchor = item.bottom();
        // After the first line, each further line sits 6 below the one before it.
        gap = 6;
    }
    // The accessory view and the buttons hang from the last line, so they are constrained again
    // after each line is added.
    layoutAccessoryView();
    if (!buttons_.empty()) {
        layoutButtons();
    }
}

void Dialog::layoutAccessoryView() {
    // A QPointer, so an accessory view deleted meanwhile is skipped.
    if (!accessoryView_) {
        return;
    }
    kit::LayoutItem& item = layout_.item(*accessoryView_);
    // The accessory view's size at this moment becomes its preferred minimum, at priority 750.
    const QSize bounds = accessoryView_->size();
    kit::ConstraintSet set{item.top() >= layout_.item(*imageView_).bottom() + 20,
                           item.left() == edges().left() + inset,
                           item.right() == edges().right() - inset,
                           item.bottom() <= edges().bottom() - inset,
                           (item.width() >= bounds.width()) | priority(750),
                           (item.height() >= bounds.height()) | priority(750)};
    // With no lines the view sits at least 12 below the title, else at least 16 below the last
    // line; with the logo bound, the lowest of these wins.
    if (labels_.empty()) {
        set.add(item.top() >= layout_.item(*titleLabel_).bottom() + 12);
    } else {
        set.add(item.top() >= layout_.item(*labels_.back()).bottom() + 16);
    }
    constrain(*accessoryView_, std::move(set));
}

Dialog& Dialog::addButton(const QString& title, ButtonStyle buttonStyle,
                          const QString& keyEquivalent, bool isFullWidth, double topOffset,
                          std::function<void()> handler) {
    auto* button = new Button(title, this);
    styleOf(buttonStyle).applyTo(*button);
    button->setKeyEquivalent(keyEquivalent);
    // The tag is the index shared by buttons_ and handlers_, which grow together below;
    // clickButton() finds the action by it.
    button->setTag(static_cast<int>(buttons_.size()));
    button->setAccessibleName(title);
    connect(button, &Button::clicked, this, [this, button] { clickButton(*button); });
    (void)layout_.setCompressionResistancePriority(*button, LayoutAxis::Horizontal, 1000);
    button->show();
    handlers_.push_back(std::move(handler));
    buttons_.push_back({button, isFullWidth, topOffset});
    // Each new button re-constrains all the buttons.
    layoutButtons();
    layoutSubtreeIfNeeded();
    return *this;
}

void Dialog::layoutButtons() {
    // Buttons hang from the accessory view if there is one, else from the last line, else from the
    // title.
    kit::YAnchor anchor = accessoryView_    ? layout_.item(*accessoryView_).bottom()
                          : labels_.empty() ? layout_.item(*titleLabel_).bottom()
                                            : layout_.item(*labels_.back()).bottom();
    // The first button of a pair, while it waits for its partner.
    const DialogButton* pending = nullptr;
    // The first button of a pair stands where reading starts: on the left, or
    // on the right in a right-to-left interface.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const auto half = [this](kit::ConstraintSet& set, kit::LayoutItem& item, bool onTheLeft) {
        if (onTheLeft) {
            set.add(item.left() >= edges().left() + inset);
            set.add(item.right() == edges().centerX() - buttonSpacing / 2);
        } else {
            set.add(item.left() == edges().centerX() + buttonSpacing / 2);
            set.add(item.right() <= edges().right() - inset);
        }
    };
    for (const DialogButton& entry : buttons_) {
        kit::LayoutItem& item = layout_.item(*entry.button);
        // The first button always sits 20 below what is above it, whatever its own offset says.
        const double offset = &entry == &buttons_.front() ? 20 : entry.topOffset;
        kit::ConstraintSet set{item.height() == buttonHeight};
        if (entry.isFullWidth) {
            // Centred with its left at least 26 in, a full-width button keeps the same margin on
            // the right as well.
            set.add((item.width() >= 2 * halfButtonWidth + buttonSpacing) | priority(750));
            set.add(item.top() == anchor + offset);
            set.add(item.left() >= edges().left() + inset);
            set.add(item.centerX() == edges().centerX());
        } else if (pending == nullptr) {
            set.add((item.width() >= halfButtonWidth) | priority(750));
            set.add(item.top() == anchor + offset);
            half(set, item, !rightToLeft);
            pending = &entry;
        } else {
            kit::LayoutItem& partner = layout_.item(*pending->button);
            set.add((item.width() >= halfButtonWidth) | priority(750));
            // The second button of a pair shares its partner's row and width; its own top offset
            // is not used.
            set.add(item.centerY() == partner.centerY());
            set.add(item.width() == partner.width());
            half(set, item, rightToLeft);
            pending = nullptr;
        }
        // Only the last button bounds the card's bottom, 26 below it; an unpaired half button
        // stays in its half.
        if (&entry == &buttons_.back()) {
            set.add(item.bottom() <= edges().bottom() - inset);
        }
        constrain(*entry.button, std::move(set));
        // Equal heights and centres give the second of a pair the same bottom as its partner, so
        // the next button hangs from that row.
        anchor = item.bottom();
    }
}

void Dialog::constrain(QWidget& widget, kit::ConstraintSet set) {
    // A refused set is logged with the widget's class and the error, and construction goes on.
    if (auto refused = layout_.setConstraints(widget, std::move(set)); !refused) {
        Log::warning("The dialog's content does not fit its constraints:",
                     widget.metaObject()->className(), refused.error());
    }
}

void Dialog::clickButton(const Button& sender) {
    // Dismissed first, so that the action can present this dialog again.
    ModalPresentation::dismissModalDialog(*this);
    const int tag = sender.tag();
    // A tag without an action, or an empty action, leaves the dialog dismissed and does nothing
    // more.
    if (tag < 0 || static_cast<std::size_t>(tag) >= handlers_.size() || !handlers_[tag]) {
        return;
    }
    // The action may present another dialog or let this one go.
    const std::function<void()> handler = handlers_[tag];
    // Running a copy rather than handlers_[tag] keeps the callable alive if the call deletes the
    // dialog and with it handlers_.
    handler();
}

void Dialog::clickCloseButton() {
    ModalPresentation::dismissModalDialog(*this);
    if (closeHandler_) {
        // A copy, for the same reason as in clickButton().
        const std::function<void()> handler = closeHandler_;
        handler();
    }
}

QWidget* Dialog::presentAsDialogInNewWindow(bool isModal, bool showCloseButton) {
    layer().setMasksToBounds(isModal);
    return ModalPresentation::presentInNewWindow(*this, isModal, showCloseButton).data();
}

void Dialog::layoutSubtreeIfNeeded() {
    layout_.layoutSubtreeIfNeeded();
    // Layout first, then take the new size; the resize filter on edges_ may call fitContent() as
    // well, which then finds the sizes equal.
    fitContent();
}

QSize Dialog::sizeHint() const {
    // Parent layouts learn the same size the dialog resizes itself to.
    return edges_->size();
}

bool Dialog::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // A new parent may or may not be a MaskView, so the height cap is worked out again.
        watchContainer();
    }
    return kit::View::event(event);
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edges_ && event->type() == QEvent::Resize) {
        fitContent();
    }
    if (watched == container_ && event->type() == QEvent::Resize) {
        limitHeight();
    }
    return kit::View::eventFilter(watched, event);
}

void Dialog::fitContent() {
    // Comparing first means an unchanged size causes no resize and no geometry update.
    if (size() != edges_->size()) {
        resize(edges_->size());
        updateGeometry();
    }
}

void Dialog::watchContainer() {
    if (container_) {
        // The old container is no longer watched, so its resizes stop reaching this dialog.
        container_->removeEventFilter(this);
    }
    // A window of its own takes the dialog's size; a mask in a window has the
    // window's.
    container_ = qobject_cast<MaskView*>(parentWidget());
    if (container_) {
        container_->installEventFilter(this);
    }
    // Runs even when the container stays the same, and drops the cap when there is none.
    limitHeight();
}

void Dialog::limitHeight() {
    // A container 0 high, not laid out yet, sets no cap.
    const std::optional<double> limit = container_ && container_->height() > 0
                                            ? std::optional<double>(container_->height())
                                            : std::nullopt;
    // A resize that leaves the height as it was, changing only the width, relays nothing.
    if (limit == heightLimit_) {
        return;
    }
    heightLimit_ = limit;
    // With a 300-high container and 400 of content, the new cap at 999 outweighs the logo's 250
    // resistance, and the logo shrinks.
    constrainEdges();
    layoutSubtreeIfNeeded();
}

} // namespace components
