/*
 * The accessibility interface of a MiddleAlignedTextField, registered for every such field through
 * installAccessibility. A field that cannot be edited is a label: its shown text is its name
 * unless it has an accessible name, and it offers a read-only text interface. An editable field is
 * a Grouping and otherwise gives the base class's answers. textDidChange turns a change of a
 * label's text into update events, but only while assistive technology is active.
 */
#include "components/TextFieldAccessibility.h"

#include "components/AccessibilityFactory.h"
#include "components/MiddleAlignedTextField.h"
#include "components/ShimmeringLabel.h"

#include <algorithm>

namespace components {

// StaticText is only the base role; role() below decides what is actually reported.
TextFieldAccessibility::TextFieldAccessibility(MiddleAlignedTextField* field)
    : QAccessibleWidget(field, QAccessible::StaticText) {}

void TextFieldAccessibility::install() {
    // Registers the factory that pairs the field type with this interface.
    installAccessibility<MiddleAlignedTextField, TextFieldAccessibility>();
}

void TextFieldAccessibility::textDidChange(MiddleAlignedTextField& field, const QString& before) {
    // Editable fields and inactive accessibility post nothing, so this is cheap when no screen
    // reader listens.
    if (field.isEditable() || !QAccessible::isActive()) {
        return;
    }
    // One update from offset 0 that replaces the old text with the new one.
    QAccessibleTextUpdateEvent updated(&field, 0, before, field.text());
    QAccessible::updateAccessibility(&updated);
    // A label without an accessible name is named by its text, so its name changed too.
    if (field.accessibleName().isEmpty()) {
        QAccessibleEvent renamed(&field, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

// The widget is the field given to the constructor, so the downcast holds.
MiddleAlignedTextField* TextFieldAccessibility::field() const {
    return static_cast<MiddleAlignedTextField*>(widget());
}

bool TextFieldAccessibility::isLabel() const {
    return !field()->isEditable();
}

QAccessible::Role TextFieldAccessibility::role() const {
    // Editable fields report Grouping and leave their text to the line editor inside them.
    if (!isLabel()) {
        return QAccessible::Grouping;
    }
    return qobject_cast<ShimmeringLabel*>(widget()) != nullptr ? QAccessible::StatusBar
                                                               : QAccessible::StaticText;
}

QString TextFieldAccessibility::text(QAccessible::Text kind) const {
    // An explicit accessible name wins over the shown text.
    if (kind == QAccessible::Name && isLabel() && widget()->accessibleName().isEmpty()) {
        return field()->text();
    }
    return QAccessibleWidget::text(kind);
}

void* TextFieldAccessibility::interface_cast(QAccessible::InterfaceType type) {
    // Only labels expose the text interface; an editable field falls through to the base class.
    if (type == QAccessible::TextInterface && isLabel()) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString TextFieldAccessibility::text(int startOffset, int endOffset) const {
    const QString shown = field()->text();
    // Example: for "abc", text(1, -1) takes the end as 3 and returns "bc"; text(5, 2) clamps the
    // start to 2 and returns "".
    if (endOffset < 0 || endOffset > shown.size()) {
        endOffset = static_cast<int>(shown.size());
    }
    startOffset = std::clamp(startOffset, 0, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

int TextFieldAccessibility::characterCount() const {
    return static_cast<int>(field()->text().size());
}

void TextFieldAccessibility::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

// Offsets outside the text give an empty rectangle; every valid offset gives the same line
// rectangle in global coordinates.
QRect TextFieldAccessibility::characterRect(int offset) const {
    if (offset < 0 || offset >= characterCount()) {
        return {};
    }
    const QRect line = field()->middleAlignedRect().toAlignedRect();
    return {field()->mapToGlobal(line.topLeft()), line.size()};
}

// The returned attribute text is empty, and the run covers the whole text whatever the offset.
QString TextFieldAccessibility::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run of text in one font and colour.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace components
