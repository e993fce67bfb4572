#pragma once

#include "kit/ui/LayerState.h"
#include "kit/ui/View.h"
#include "kit/ui/WidgetLayout.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace components {

class Button;
class ImageView;
class MiddleAlignedTextField;

// The installer's message box: a rounded card with the logo on top, a bold
// title, message lines, an optional accessory view (a link, a text field) and
// a column of buttons. Built by a short chain of calls and then presented
// with ModalPresentation; every button closes the dialog first and then runs
// its action, so the same dialog can be presented again.
//
// The dialog takes the size its content asks for: the width it was made with
// unless the content needs more, and the height of its content.
class Dialog : public kit::View {
    Q_OBJECT

public:
    // The dialogs' button styles by their numbers; how each looks is in
    // ButtonStyles.h.
    enum class ButtonStyle {
        plain = 0,
        primary = 1,
        bordered = 2,
        standard = 3,
        alert = 4,
        translucent = 5
    };

    // The usual gap above a button, and between the two halves of a pair.
    static constexpr double buttonSpacing = 10;
    // The margin around title, message lines, accessory view and buttons.
    static constexpr double inset = 26;

    struct DialogButton {
        Button* button;
        bool isFullWidth;
        double topOffset;
    };

    // Without an image the dialog shows the application's logo.
    Dialog(const QString& title, std::optional<QPixmap> image, QWidget* accessoryView, double width,
           QWidget* parent = nullptr);
    ~Dialog() override;

    Dialog& addLabel(const QString& text, const QFont& font, const QColor& textColor,
                     kit::TextAlignment alignment);
    // The key equivalent is returnKey, escapeKey or empty.
    static inline const QString returnKey = QStringLiteral("\r");
    static inline const QString escapeKey = QStringLiteral("\x1b");
    Dialog& addButton(const QString& title, ButtonStyle style, const QString& keyEquivalent,
                      bool isFullWidth, double topOffset, std::function<void()> handler = {});

    // Closes the dialog, then runs the action of the button with the sender's
    // tag, if it has one.
    void clickButton(const Button& sender);
    // Closes the dialog, then runs the close handler.
    void clickCloseButton();
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // Clips the card (and so its shadow) in a modal window of its own.
    Q_INVOKABLE QWidget* presentAsDialogInNewWindow(bool isModal, bool showCloseButton);

    ImageView& imageView() const { return *imageView_; }
    MiddleAlignedTextField& titleLabel() const { return *titleLabel_; }
    const std::vector<MiddleAlignedTextField*>& labels() const { return labels_; }
    QWidget* accessoryView() const { return accessoryView_; }
    const std::vector<DialogButton>& buttons() const { return buttons_; }

    // Lays out the content now and takes the size it asks for.
    void layoutSubtreeIfNeeded();
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addImageView(std::optional<QPixmap> image);
    void addTitleLabel(const QString& title, double width);
    void layoutLabels();
    void layoutAccessoryView();
    void layoutButtons();
    void constrain(QWidget& widget, kit::ConstraintSet set);
    // The edges of the card: the dialog's own, as far as its content goes.
    kit::LayoutItem& edges() { return layout_.item(*edges_); }
    void constrainEdges();
    void fitContent();
    // Shown in a window, the card is never taller than the window's content:
    // a long text makes the logo smaller rather than the card leave the window.
    void watchContainer();
    void limitHeight();

    kit::WidgetLayout layout_;
    QWidget* edges_;
    ImageView* imageView_ = nullptr;
    MiddleAlignedTextField* titleLabel_ = nullptr;
    QPointer<QWidget> accessoryView_;
    std::vector<MiddleAlignedTextField*> labels_;
    std::vector<DialogButton> buttons_;
    std::vector<std::function<void()>> handlers_;
    std::function<void()> closeHandler_;
    // The mask that shows the dialog in a window, and the height it leaves.
    QPointer<QWidget> container_;
    std::optional<double> heightLimit_;
};

} // namespace components
