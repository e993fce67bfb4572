/*
 * Implements the hidden channel-identifier editor. recogniseGesture feeds every press to
 * ClickSeries and opens the dialog on a third click inside the target with Control, Alt and Meta
 * held. It then blocks the gesture for two of the configured seconds. OK passes the field's text
 * to apply, which checks it and writes it as an extended attribute on the bundle, emitting
 * identifierChanged on success. Notices use a DialogSlot of their own, so they never replace the
 * editor's slot. The callbacks hold QPointers and do nothing once the editor or the field is gone.
 */
#include "ChannelIdentifierEditor.h"

#include "components/Appearance.h"
#include "components/Dialog.h"
#include "components/MiddleAlignedTextField.h"
#include "components/Then.h"
#include "kit/Dispatch.h"
#include "kit/ExtendedAttributes.h"
#include "kit/ui/View.h"
#include "support/ChannelIdentifier.h"
#include "support/Environment.h"
#include "support/Localized.h"
#include "support/Log.h"
#include "support/Palette.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <utility>

using components::colorOf;
using components::Dialog;
using components::MiddleAlignedTextField;
using components::systemFont;
using components::then;
using support::localized;

namespace {

MiddleAlignedTextField* makeIdentifierField(const std::string& identifier) {
    return then(new MiddleAlignedTextField, [&identifier](MiddleAlignedTextField& field) {
        // The height is fixed at 32 and the current width is kept.
        field.resize(field.width(), 32);
        field.setText(QString::fromStdString(identifier));
        field.setFont(systemFont(14, QFont::Medium));
        field.setAlignment(kit::TextAlignment::Center);
        field.setWraps(false);
        field.setBordered(false);
        field.setTextColor(colorOf(support::themeGray53));
        field.setBackgroundColor(colorOf(support::themeWhite));
        field.layer().setBackgroundColor(colorOf(support::themeWhite));
        field.layer().setBorderColor(colorOf(support::themeGray218));
        field.layer().setCornerRadius(8);
        // The border width is set to devicePixel(field) through followPixelRatio, which keeps the
        // border one device pixel thick.
        components::followPixelRatio(
            field, [&field] { field.layer().setBorderWidth(components::devicePixel(field)); });
    });
}

// Ten ASCII digits: no sign, no spaces, no other script's digits.
bool isIdentifier(const QString& text) {
    // The size counts UTF-16 units. For example, "0123456789" passes, while "012345678" (nine) and
    // "+123456789" fail, and so do digits of other scripts, which lie outside '0'..'9'.
    return text.size() == 10 && std::ranges::all_of(text, [](QChar character) {
               return character >= QLatin1Char('0') && character <= QLatin1Char('9');
           });
}

} // namespace

ChannelIdentifierEditor::ChannelIdentifierEditor(std::filesystem::path bundle,
                                                 std::chrono::milliseconds second, QWidget& host)
    : bundle_(std::move(bundle)), second_(second), host_(host) {}

std::string ChannelIdentifierEditor::identifier() const {
    return support::channelIdentifierOfBundle(bundle_);
}

void ChannelIdentifierEditor::recogniseGesture(QMouseEvent& event, const QWidget& target) {
    // The press is counted before any check, so the series also tracks presses made without the
    // modifiers.
    const int clickCount = clicks_.count(event);
    const Qt::KeyboardModifiers needed = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // All three modifiers must be held; an extra one such as Shift is still allowed. A fourth
    // click within the block is stopped by canOpen_, not by the count.
    if (!canOpen_ || (event.modifiers() & needed) != needed || clickCount < 3) {
        return;
    }
    // The event position is in host coordinates and is mapped into the target before the test
    // against its rect.
    if (!QRectF(target.rect()).contains(target.mapFrom(&host_, event.position()))) {
        return;
    }
    open();
    canOpen_ = false;
    QPointer<ChannelIdentifierEditor> self(this);
    // The block lasts second_ * 2; with a 1000 ms second the gesture works again after 2000 ms.
    kit::mainAsyncAfter(second_ * 2, [self] {
        if (self) {
            self->canOpen_ = true;
        }
    });
}

void ChannelIdentifierEditor::open() {
    // The identifier is read from the bundle again on each opening, so the field shows what is
    // stored now.
    auto* field = makeIdentifierField(identifier());
    QPointer<MiddleAlignedTextField> input(field);
    auto dialog =
        std::make_unique<Dialog>(localized("Set Channel Identifier"), std::nullopt, field, 320);
    QPointer<ChannelIdentifierEditor> self(this);
    // OK reads the field only when clicked. The QPointer covers a field that was destroyed along
    // with its dialog.
    dialog->addButton(localized("OK"), Dialog::ButtonStyle::primary, Dialog::returnKey, true,
                      Dialog::buttonSpacing, [self, input] {
                          if (self && input) {
                              self->apply(input->text());
                          }
                      });
    dialog->addButton(QStringLiteral("Log"), Dialog::ButtonStyle::bordered, QString(), true,
                      Dialog::buttonSpacing, [] {
                          // When the log location is unknown, the button does nothing.
                          if (const auto log = support::logFileLocation()) {
                              QDesktopServices::openUrl(
                                  QUrl::fromLocalFile(QString::fromStdString(log->string())));
                          }
                      });
    dialog->addButton(localized("Cancel"), Dialog::ButtonStyle::standard, Dialog::escapeKey, true,
                      Dialog::buttonSpacing);
    // Presenting through identifierDialog_ ends any editor dialog still shown.
    identifierDialog_.present(std::move(dialog), host_.window());
}

void ChannelIdentifierEditor::apply(const QString& text) {
    // Text equal to the stored identifier writes nothing and emits nothing. This check comes
    // before validation, so an unchanged identifier is never refused.
    if (text.toStdString() == identifier()) {
        return;
    }
    if (!isIdentifier(text)) {
        QPointer<ChannelIdentifierEditor> self(this);
        // The notice's OK reopens the editor with the stored identifier, not with the refused
        // text.
        showNotice(localized("Invalid Identifier"), [self] {
            if (self) {
                self->open();
            }
        });
        return;
    }
    // The bundle receives the UTF-8 bytes of the text, which are ten ASCII bytes here.
    const QByteArray utf8 = text.toUtf8();
    const auto written = kit::writeExtendedAttribute(
        kit::Bytes(utf8.begin(), utf8.end()), support::channelAttributeName, bundle_.string());
    if (written) {
        emit identifierChanged();
        return;
    }
    Log::error(written.error());
    // The error notice gets an empty handler, so the editor is not reopened after a failed write.
    showNotice(QString::fromStdString(written.error().description()), {});
}

void ChannelIdentifierEditor::showNotice(const QString& title, std::function<void()> handler) {
    // A notice has no content view and one OK button bound to Escape.
    auto dialog = std::make_unique<Dialog>(title, std::nullopt, nullptr, 320);
    dialog->addButton(localized("OK"), Dialog::ButtonStyle::bordered, Dialog::escapeKey, true,
                      Dialog::buttonSpacing, std::move(handler));
    noticeDialog_.present(std::move(dialog), host_.window());
}
