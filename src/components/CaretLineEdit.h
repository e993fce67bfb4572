#pragma once

#include <QColor>
#include <QLineEdit>
#include <QTimer>

namespace components {

// A line editor whose text cursor has a colour of its own: Qt draws the
// cursor in the text's colour, so the editor draws it itself, blinking at
// the desktop's rate.
class CaretLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CaretLineEdit(const QString& text, QWidget* parent = nullptr);

    QColor caretColor() const { return caretColor_; }
    void setCaretColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Shows the cursor at once and blinks on from there.
    void restartBlinking();

    QColor caretColor_;
    QTimer blink_;
    bool caretShown_ = false;
};

} // namespace components
