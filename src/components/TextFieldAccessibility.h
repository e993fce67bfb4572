#pragma once

#include <QAccessibleWidget>

namespace components {

class MiddleAlignedTextField;

// What assistive technologies are told of a MiddleAlignedTextField. A label
// is read-only text named by what it shows; a shimmering label is a status
// line, which screen readers read on request and whose every change they are
// told of. An editable field leaves its text to its line editor, which speaks
// for itself.
class TextFieldAccessibility : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextFieldAccessibility(MiddleAlignedTextField* field);

    // Makes every MiddleAlignedTextField answer with this; once per process
    // is enough.
    static void install();
    // Tells assistive technologies that a label's text changed from before
    // to what it shows now.
    static void textDidChange(MiddleAlignedTextField& field, const QString& before);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The text, whole and read only: no selection, no cursor.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The text is drawn whole by a layer, so each character is only known to
    // lie on its line: the line's rectangle on the screen.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    MiddleAlignedTextField* field() const;
    bool isLabel() const;
};

} // namespace components
