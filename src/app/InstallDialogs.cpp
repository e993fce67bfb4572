/*
 * Builds the installer's modal dialogs: the proxy sign-in form, the install error with a help
 * link, and the warning shown while the installer is busy. Each is returned as a
 * unique_ptr<Dialog> for the caller to present. Every message is added through addMessage in one
 * font and colour. The primary button answers Return and the other answers Escape. Each button
 * runs a callback the caller supplies.
 */
#include "InstallDialogs.h"

#include "WindowTexts.h"

#include "components/Appearance.h"
#include "components/Button.h"
#include "components/ButtonStyles.h"
#include "components/CaretLineEdit.h"
#include "components/Dialog.h"
#include "components/Then.h"
#include "kit/ui/View.h"
#include "kit/ui/WidgetLayout.h"
#include "support/Localized.h"
#include "support/Palette.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <utility>

using components::Button;
using components::CaretLineEdit;
using components::colorOf;
using components::Dialog;
using components::systemFont;
using components::then;
using support::localized;

namespace {

// "Click here for additional help." underlined, laid out in a view of its own
// that the dialog places.
QWidget* makeHelpLink(std::function<void()> help) {
    // The accessory holds the link and a hand-drawn underline, both placed by layout constraints.
    auto* accessory = new QWidget;
    auto* link = then(new Button(localized("Click here for additional help."), accessory),
                      [&help](Button& link) {
                          components::button_styles::helpLink().applyTo(link);
                          link.setReturnClicksWhenFocused(true);
                          // A click runs the caller's help callback.
                          QObject::connect(&link, &Button::clicked, std::move(help));
                      });
    auto* underline = then(new kit::View(accessory), [](kit::View& line) {
        line.setBackgroundColor(colorOf(support::themeGray53));
        line.layer().setBackgroundColor(colorOf(support::themeGray53));
    });
    auto* layout = new kit::WidgetLayout(*accessory);
    layout->setParent(accessory);
    kit::LayoutItem& edges = layout->root();
    kit::LayoutItem& linkItem = layout->item(*link);
    (void)layout->setConstraints(*link, {linkItem.top() == edges.top(),
                                         linkItem.centerX() == edges.centerX(),
                                         linkItem.bottom() == edges.bottom()});
    kit::LayoutItem& lineItem = layout->item(*underline);
    // The underline's top sits 2 above the link's bottom, inset 4 on the left and centred, so it
    // is also inset 4 on the right: a 200-wide link gets a 192-wide line. Its height is one device
    // pixel, set through followPixelRatio.
    components::followPixelRatio(*underline, [layout, underline, &lineItem, &linkItem] {
        (void)layout->setConstraints(*underline,
                                     {lineItem.top() == linkItem.bottom() - 2,
                                      lineItem.left() == linkItem.left() + 4,
                                      lineItem.centerX() == linkItem.centerX(),
                                      lineItem.height() == components::devicePixel(*underline)});
    });
    // The accessory takes the link's size hint, and makeInstallErrorDialog reads this width.
    accessory->resize(link->sizeHint());
    return accessory;
}

void addMessage(Dialog& dialog, const QString& text) {
    dialog.addLabel(text, systemFont(12), colorOf(support::themeGray53),
                    kit::TextAlignment::Center);
}

// A labelled line editor of the sign-in form; the label names it for a
// screen reader too.
CaretLineEdit* addField(QVBoxLayout& form, const QString& label, bool secret) {
    auto* title = new QLabel(label);
    title->setFont(systemFont(12));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, colorOf(support::themeGray53));
    title->setPalette(palette);
    auto* field = new CaretLineEdit(QString());
    field->setFont(systemFont(14));
    field->setMinimumHeight(32);
    field->setAccessibleName(label);
    field->setCaretColor(colorOf(support::themeGray53));
    // The field masks its text with password echo.
    if (secret) {
        field->setEchoMode(QLineEdit::Password);
        // Nothing typed here may leave through the clipboard or a drag.
        field->setContextMenuPolicy(Qt::NoContextMenu);
        field->setDragEnabled(false);
    }
    // The buddy link lets a mnemonic in the label move focus to the field.
    title->setBuddy(field);
    form.addWidget(title);
    form.addWidget(field);
    // Each pair gets 6 more below it, on top of the column's spacing of 4.
    form.addSpacing(6);
    return field;
}

} // namespace

std::unique_ptr<Dialog> makeProxySignInDialog(const QString& message, ProxySignInActions actions) {
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    CaretLineEdit* user = addField(*column, localized("User Name"), false);
    CaretLineEdit* password = addField(*column, localized("Password"), true);
    // The form is fixed at 300 wide, and its height comes from the two labelled fields.
    form->setFixedSize(300, form->sizeHint().height());
    QWidget::setTabOrder(user, password);
    auto dialog =
        std::make_unique<Dialog>(localized("Sign In to the Proxy"), std::nullopt, form, 360);
    addMessage(*dialog, message);
    QPointer<CaretLineEdit> userField(user);
    QPointer<CaretLineEdit> passwordField(password);
    // Sign In reads both fields only when clicked. It does nothing if either field is gone or no
    // signIn callback was given.
    dialog->addButton(localized("Sign In"), Dialog::ButtonStyle::primary, Dialog::returnKey, true,
                      Dialog::buttonSpacing,
                      [userField, passwordField, signIn = std::move(actions.signIn)] {
                          if (userField && passwordField && signIn) {
                              signIn(userField->text(), passwordField->text());
                          }
                      });
    dialog->addButton(localized("Cancel"), Dialog::ButtonStyle::standard, Dialog::escapeKey, true,
                      Dialog::buttonSpacing, std::move(actions.cancel));
    // Focus starts in the user name field, so typing goes there first.
    user->setFocus();
    return dialog;
}

std::unique_ptr<Dialog> makeInstallErrorDialog(std::optional<std::uint64_t> diskSpaceNeeded,
                                               InstallErrorActions actions) {
    // The optional disk space needed is turned into message text by window_texts::installError,
    // and the call passes to the text overload.
    return makeInstallErrorDialog(window_texts::installError(diskSpaceNeeded), std::move(actions));
}

std::unique_ptr<Dialog> makeInstallErrorDialog(const QString& message,
                                               InstallErrorActions actions) {
    QWidget* link = makeHelpLink(std::move(actions.help));
    // A translation of the link longer than the dialog is wide widens the
    // dialog rather than being cut.
    const double width = std::max(380.0, link->width() + 2 * Dialog::inset);
    auto dialog = std::make_unique<Dialog>(localized("Install Error"), std::nullopt, link, width);
    addMessage(*dialog, message);
    dialog->addButton(localized("Retry"), Dialog::ButtonStyle::primary, Dialog::returnKey, true,
                      Dialog::buttonSpacing, std::move(actions.retry));
    dialog->addButton(localized("Exit"), Dialog::ButtonStyle::standard, Dialog::escapeKey, true,
                      Dialog::buttonSpacing, std::move(actions.exit));
    return dialog;
}

std::unique_ptr<Dialog> makePendingWarning(std::function<void()> continueInstalling,
                                           std::function<void()> exit) {
    auto dialog = std::make_unique<Dialog>(localized("Warning"), std::nullopt, nullptr, 320);
    // The translated button title is put in for %@, so the message names the button as it is
    // labelled.
    addMessage(*dialog,
               localized("Tavo is currently in progress. Please exit and click \"%@\" to retry.",
                         {localized("Continue")}));
    // Continue and Exit run the caller's callbacks unchanged; the dialog decides nothing itself.
    dialog->addButton(localized("Continue"), Dialog::ButtonStyle::primary, Dialog::returnKey, true,
                      Dialog::buttonSpacing, std::move(continueInstalling));
    dialog->addButton(localized("Exit"), Dialog::ButtonStyle::standard, Dialog::escapeKey, true,
                      Dialog::buttonSpacing, std::move(exit));
    return dialog;
}
