/*
 * A line editor that hides Qt's own text cursor through a proxy style and paints a one-pixel caret
 * in its own colour. A timer toggles the caret's visibility. Cursor moves, text changes and
 * gaining focus restart the blink with the caret shown. Losing focus stops the timer and hides the
 * caret.
 */
#include "components/CaretLineEdit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHints>

namespace components {

namespace {

// The application's style with no cursor of its own for these editors.
class NoCaretStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The style is shared by every editor. If the application deletes it, the QPointer clears and the
// next call makes a new one.
QStyle* noCaretStyle() {
    // Gone with the application, after every window.
    static QPointer<NoCaretStyle> style;
    if (!style) {
        style = new NoCaretStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// Qt's cursor rectangle reaches this far left of the cursor itself.
constexpr int cursorRectLead = 5;

} // namespace

CaretLineEdit::CaretLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), caretColor_(palette().color(QPalette::Text)) {
    // A cursor width of 0 keeps QLineEdit from drawing its cursor, so only the one painted below
    // shows.
    setStyle(noCaretStyle());
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        update();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, &CaretLineEdit::restartBlinking);
    connect(this, &QLineEdit::textChanged, this, &CaretLineEdit::restartBlinking);
}

void CaretLineEdit::setCaretColor(const QColor& color) {
    caretColor_ = color;
    update();
}

// The signals also fire while the editor has no focus; then there is nothing to blink.
void CaretLineEdit::restartBlinking() {
    if (!hasFocus()) {
        return;
    }
    caretShown_ = true;
    // The flash time covers one on-off cycle, so each toggle takes half of it. At 0 or below the
    // timer does not start and the caret stays shown.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (flashTime > 0) {
        blink_.start(flashTime / 2);
    }
    update();
}

void CaretLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    restartBlinking();
}

void CaretLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    blink_.stop();
    caretShown_ = false;
    update();
}

void CaretLineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // Like Qt's own cursor, it is not drawn over a selection or in a read-only editor.
    if (!caretShown_ || !hasFocus() || isReadOnly() || hasSelectedText()) {
        return;
    }
    const QRect around = cursorRect();
    QPainter painter(this);
    // Example: a cursorRect starting at x = 20 gives a caret column at x = 25.
    painter.fillRect(QRect(around.left() + cursorRectLead, around.top(), 1, around.height()),
                     caretColor_);
}

} // namespace components
