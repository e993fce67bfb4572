/*
 * Tests the small views: MiddleAlignedTextField's rectangles, drawing, editing and sizing; then();
 * ImageView's window dragging; and kit::boundingRect against TextLayer. Geometry tests compare
 * titleRect, middleAlignedRect and cursorRect with values derived from the frame and paddings.
 * Drawing tests grab the widget's pixels, find the text's ink with inkOf, and keep each picture
 * under TAVO_RENDER_OUTPUT_DIR for inspection. Parameterized tables vary one setting per row, and
 * the drag test sends its own mouse events with global positions because the window moves under
 * the pointer.
 */
#include "components/ImageView.h"
#include "components/MiddleAlignedTextField.h"
#include "components/Then.h"
#include "kit/ui/TextBounds.h"
#include "kit/ui/TextLayer.h"
#include "kit/ui/WidgetLayout.h"
#include "support/MainQueue.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

using components::ImageView;
using components::MiddleAlignedTextField;
using components::then;
using testing_support::drainMainQueue;

namespace {

// Creates the output folder on every call, which does nothing when it already exists, and saves
// the picture as name.png; the result of save is not checked, so a failed write does not fail a
// test.
void keep(const QImage& image, const QString& name) {
    QDir().mkpath(TAVO_RENDER_OUTPUT_DIR);
    image.save(QString(TAVO_RENDER_OUTPUT_DIR "/%1.png").arg(name));
}

// Converting to ARGB32 makes pixel() return a 32-bit ARGB value whatever format the grab produced.
QImage picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The rows and columns where something darker than the light background was
// drawn: the text's ink.
struct Ink {
    // -1 in every field means that no ink was found; tests assert top >= 0 before relying on it.
    int top = -1, bottom = -1, left = -1, right = -1;
};
// Scans row by row and counts a pixel as ink when its gray level is below 128. top is set on the
// first dark row and bottom follows the last one; left needs std::min because a later row may
// start further left. Example: dark pixels at (10,30) and (5,40) give top 30, bottom 40, left 5,
// right 10.
Ink inkOf(const QImage& image, QRect within) {
    Ink ink;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

QFont pointSize(double size) {
    QFont font;
    font.setPointSizeF(size);
    return font;
}

// The text field's three forms, as the window and its dialogs make them.
enum class Use { Label, WrappingLabel, Field };

// left and right are the paddings; middleAligned chooses between centring the text vertically and
// filling the title rectangle.
struct CenteringCase {
    const char* name;
    Use use;
    double left, right;
    bool middleAligned;
};

// Labels come from their factories; a Field breaks out of the switch to the shared return, which
// builds it with the plain constructor and sets its text through then.
MiddleAlignedTextField* make(Use use, const QString& text, QWidget* parent) {
    switch (use) {
    case Use::Label:
        return MiddleAlignedTextField::label(text, parent);
    case Use::WrappingLabel:
        return MiddleAlignedTextField::wrappingLabel(text, parent);
    case Use::Field:
        break;
    }
    return then(new MiddleAlignedTextField(parent),
                [&](MiddleAlignedTextField& field) { field.setText(text); });
}

class Centering : public testing::TestWithParam<CenteringCase> {};

} // namespace

TEST_P(Centering, TextRectangleIsCentredAndInset) {
    const CenteringCase& row = GetParam();
    QWidget host;
    MiddleAlignedTextField* field = make(row.use, "Tavo Installer", &host);
    field->setFont(pointSize(12));
    field->setLeftPadding(row.left);
    field->setRightPadding(row.right);
    field->setMiddleAligned(row.middleAligned);
    field->setGeometry(0, 0, 200, 60);

    // A border takes 2 on every side of a field; labels have none.
    const double inset = row.use == Use::Field ? 2 : 0;
    // A field's border insets the title rectangle by 2 on each side: a 200x60 field gives
    // (2,2,196,56), a label (0,0,200,60).
    EXPECT_EQ(field->titleRect(), QRectF(inset, inset, 200 - 2 * inset, 60 - 2 * inset));
    const QRectF title = field->titleRect();
    const QRectF text = field->middleAlignedRect();
    // Paddings narrow the text rectangle: a field with left 10 and right 6 gives left 12 and width
    // 196 - 16 = 180.
    EXPECT_EQ(text.left(), title.left() + row.left);
    EXPECT_EQ(text.width(), title.width() - row.left - row.right);
    // Middle-aligned, the text is as tall as textSize at the title width, under 30 for one
    // 12-point line in a 60-high frame, with equal room above and below; otherwise it fills the
    // title rectangle.
    if (row.middleAligned) {
        EXPECT_EQ(text.height(), field->textSize(title.width()).height());
        EXPECT_LT(text.height(), 30);
        EXPECT_DOUBLE_EQ(text.top() - title.top(), title.bottom() - text.bottom())
            << "as much room above as below";
    } else {
        EXPECT_EQ(text.top(), title.top());
        EXPECT_EQ(text.height(), title.height());
    }
    // The text cursor shows over the full height, narrowed like the text.
    EXPECT_EQ(field->cursorRect(),
              QRectF(title.left() + row.left, title.top(), text.width(), title.height()));
}

// Covers each of the three forms with paddings, the no-padding label, and two rows that are not
// middle-aligned.
INSTANTIATE_TEST_SUITE_P(
    MiddleAlignedTextField, Centering,
    testing::Values(CenteringCase{"Label", Use::Label, 0, 0, true},
                    CenteringCase{"LabelWithPaddings", Use::Label, 10, 6, true},
                    CenteringCase{"WrappingLabelWithPaddings", Use::WrappingLabel, 10, 6, true},
                    CenteringCase{"FieldWithPaddings", Use::Field, 10, 6, true},
                    CenteringCase{"NotMiddleAligned", Use::Label, 10, 6, false},
                    CenteringCase{"FieldNotMiddleAligned", Use::Field, 4, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What is drawn: the ink of a single-line label sits in the middle of a frame
// much taller than the text, and a left padding moves it right.
TEST(MiddleAlignedTextFieldDrawing, TheInkIsInTheMiddle) {
    // A white background on a frame much taller than the 14-point line makes every dark pixel the
    // text's own ink.
    QWidget host;
    host.resize(220, 80);
    auto* label = MiddleAlignedTextField::label("Tavo Installer", &host);
    label->setFont(pointSize(14));
    label->setBackgroundColor(Qt::white);
    label->setGeometry(0, 0, 220, 80);
    host.show();
    const QImage plain = picture(*label);
    keep(plain, "middle-aligned-label");
    const Ink ink = inkOf(plain, plain.rect());
    ASSERT_GE(ink.top, 0) << "no text drawn";
    // Capitals and a descender-free text: the ink is close to the line's
    // height and centred within a pixel or two of the line's own spacing.
    EXPECT_NEAR(ink.top, 80 - 1 - ink.bottom, 4);
    // Ink starting below row 25 shows the line is centred and not drawn at the top of the frame.
    EXPECT_GT(ink.top, 25);

    label->setLeftPadding(30);
    // Asks for a redraw so the next grab shows the new padding.
    label->setNeedsDisplay();
    // Scanned within the first picture's rectangle; the ink must move right by 30 within a pixel
    // and keep its top row.
    const Ink padded = inkOf(picture(*label), plain.rect());
    EXPECT_NEAR(padded.left - ink.left, 30, 1);
    EXPECT_EQ(padded.top, ink.top);
}

TEST(MiddleAlignedTextFieldDrawing, TallerTextReachesAboveTheTitleRectangle) {
    QWidget host;
    auto* label = MiddleAlignedTextField::wrappingLabel(
        "Empower Your PDFs with the Ultimate AI PDF Editor.", &host);
    label->setFont(pointSize(12));
    // A long text wrapping in an 80x20 frame is taller than the frame, so its rectangle is centred
    // on the frame and starts above it: top = (20 - height) / 2, for a height of 60 that is -20.
    label->setGeometry(0, 0, 80, 20);
    const QRectF text = label->middleAlignedRect();
    EXPECT_GT(text.height(), 40) << "several lines";
    EXPECT_LT(text.top(), 0);
    EXPECT_DOUBLE_EQ(text.top(), (20 - text.height()) / 2);
}

// An editable field edits where it draws, and the editor's text is the
// field's text both ways.
TEST(MiddleAlignedTextFieldEditing, TheEditorLiesOverTheTextAndKeepsItInStep) {
    QWidget host;
    host.resize(300, 60);
    auto* field = new MiddleAlignedTextField(&host);
    field->setFont(pointSize(13));
    field->setLeftPadding(10);
    field->setRightPadding(6);
    field->setGeometry(10, 10, 240, 40);
    field->setText("9100000000");
    host.show();
    ASSERT_NE(field->editor(), nullptr);
    // The editor lies exactly on cursorRect, so typing happens where the text is drawn.
    EXPECT_EQ(QRectF(field->editor()->geometry()), field->cursorRect());
    EXPECT_EQ(field->editor()->text(), "9100000000");

    QStringList seen;
    QObject::connect(field, &MiddleAlignedTextField::textChanged,
                     [&](const QString& text) { seen << text; });
    field->editor()->setFocus();
    QTest::keyClick(field->editor(), Qt::Key_End);
    // End moves the cursor past the last digit, so "12" is appended: 9100000000 becomes
    // 910000000012, and the field's text and textChanged both follow.
    QTest::keyClicks(field->editor(), "12");
    EXPECT_EQ(field->text(), "910000000012");
    EXPECT_EQ(seen.last(), "910000000012");
    // Only the text is news to those who listen for it.
    const auto heard = seen.size();
    field->setLeftPadding(12);
    field->setBordered(false);
    EXPECT_EQ(seen.size(), heard);
    // Restores the border and padding so the next checks start from the original layout.
    field->setBordered(true);
    field->setLeftPadding(10);

    // Starting to edit moves nothing; a new frame moves the editor along.
    EXPECT_EQ(QRectF(field->editor()->geometry()), field->cursorRect());
    // A lower frame must move the editor to the new cursorRect.
    field->setGeometry(10, 10, 240, 30);
    EXPECT_EQ(QRectF(field->editor()->geometry()), field->cursorRect());

    // Turning editing off removes the editor and keeps the text it last held.
    field->setEditable(false);
    EXPECT_EQ(field->editor(), nullptr);
    EXPECT_EQ(field->text(), "910000000012");
}

TEST(MiddleAlignedTextFieldLayout, ALabelHugsItsTextAndANewTextResizesIt) {
    QWidget host;
    host.resize(300, 100);
    auto* title = MiddleAlignedTextField::label("Tavo Installer", &host);
    title->setFont(pointSize(12));
    // Only the top (8) and the horizontal centre are constrained, so the label's width comes from
    // its own content.
    kit::WidgetLayout layout(host);
    kit::LayoutItem& item = layout.item(*title);
    ASSERT_TRUE(layout.setConstraints(*title, {item.top() == layout.root().top() + 8,
                                               item.centerX() == layout.root().centerX()}));
    host.show();
    layout.layoutSubtreeIfNeeded();
    const QSizeF first = title->frame().size();
    // The frame hugs the text: its width is within a point of textSize(0).
    EXPECT_NEAR(first.width(), title->textSize(0).width(), 1);

    title->setText("Tavo Installer, a longer title");
    // Draining the queue lets the relayout caused by setText run before the frame is read.
    drainMainQueue();
    EXPECT_NEAR(title->frame().width(), title->textSize(0).width(), 1);
    EXPECT_GT(title->frame().width(), first.width() + 50);
    // The longer text stays on one line, so the height does not change.
    EXPECT_EQ(title->frame().height(), first.height());
}

// A field measured before a change measures as a field made with the change.
TEST(MiddleAlignedTextFieldLayout, SizesFollowEveryChangeOfWhatTheyDependOn) {
    using Change = std::function<void(MiddleAlignedTextField&)>;
    // Each change is paired with a name for failure messages, and each must alter at least one of
    // the measured sizes.
    const std::pair<const char*, Change> changes[] = {
        {"text",
         [](MiddleAlignedTextField& f) {
             f.setText("A much longer line of small print");
         }},
        {"font",
         [](MiddleAlignedTextField& f) {
             f.setFont(pointSize(20));
         }},
        {"left padding",
         [](MiddleAlignedTextField& f) {
             f.setLeftPadding(30);
         }},
        {"right padding",
         [](MiddleAlignedTextField& f) {
             f.setRightPadding(30);
         }},
        {"wrapping",
         [](MiddleAlignedTextField& f) {
             f.setWraps(true);
         }},
        {"border",
         [](MiddleAlignedTextField& f) {
             f.setBordered(true);
         }},
    };
    const auto made = [](QWidget& host) {
        auto* field = MiddleAlignedTextField::label("Empower Your PDFs", &host);
        field->setFont(pointSize(12));
        return field;
    };
    // Text sizes at widths 0, 90 and 400 plus the intrinsic size, compared as one tuple.
    const auto sizes = [](const MiddleAlignedTextField& field) {
        return std::tuple(field.textSize(0), field.textSize(90), field.textSize(400),
                          field.intrinsicContentSize());
    };
    // Measures a field, applies the change, and compares it with a fresh field made and then
    // changed the same way; a measurement kept from before the change would show as a difference.
    for (const auto& [what, change] : changes) {
        QWidget host;
        auto* measured = made(host);
        const auto before = sizes(*measured);
        change(*measured);
        auto* fresh = made(host);
        change(*fresh);
        EXPECT_EQ(sizes(*measured), sizes(*fresh)) << what;
        EXPECT_NE(sizes(*measured), before) << what << " changed nothing";
    }
}

// then() configures the object it is given and hands the same one back.
TEST(Then, ConfiguresInPlaceAndReturnsTheObject) {
    QWidget host;
    // then gets a reference to the object, configures it in place and returns the same pointer, or
    // for a value such as a QRectF the changed value.
    auto* label = then(MiddleAlignedTextField::label("x", &host),
                       [](MiddleAlignedTextField& made) { made.setText("configured"); });
    EXPECT_EQ(label->text(), "configured");
    EXPECT_EQ(label->parentWidget(), &host);
    const QRectF moved = then(QRectF(0, 0, 10, 10), [](QRectF& rect) { rect.translate(5, 5); });
    EXPECT_EQ(moved, QRectF(5, 5, 10, 10));
}

namespace {

struct DragCase {
    const char* name;
    // std::nullopt leaves the view's own default for that setting.
    std::optional<bool> canMoveWindow;
    std::optional<bool> acceptsFirstMouse;
    bool windowActive;
    bool moves;
};

class ImageDrag : public testing::TestWithParam<DragCase> {};

// The pointer at a point of the screen; the widget under it may have moved.
void send(QWidget& widget, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    // The local position is recomputed from the global point at each event, since the window, and
    // the view with it, moves during the drag. Moves carry Qt::NoButton as the event's button and
    // the held buttons separately.
    QMouseEvent event(type, widget.mapFromGlobal(QPointF(global)), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST_P(ImageDrag, PressAndDragMovesTheWindowOnlyWhenAllowed) {
    const DragCase& row = GetParam();
    QWidget window;
    // The window starts at (100,100), a place it can move away from.
    window.setGeometry(100, 100, 300, 200);
    QImage background(300, 200, QImage::Format_ARGB32);
    background.fill(QColor(240, 240, 250));
    auto* image = new ImageView(QPixmap::fromImage(background), &window);
    image->setGeometry(0, 0, 300, 200);
    image->setCanMoveWindow(row.canMoveWindow);
    image->setAcceptsFirstMouse(row.acceptsFirstMouse);
    window.show();
    QWidget other;
    // In the inactive rows another window is shown and made active, so the press is a first click
    // on an inactive window.
    if (row.windowActive) {
        QApplication::setActiveWindow(&window);
    } else {
        other.show();
        QApplication::setActiveWindow(&other);
    }
    ASSERT_EQ(window.isActiveWindow(), row.windowActive);
    const QPoint start = window.pos();
    const QPoint pressed = image->mapToGlobal(QPoint(50, 50));

    // Press at (50,50), then move by (20,10) and (30,40); a window that follows the drag ends at
    // start + (30,40), the last offset from the press.
    send(*image, QEvent::MouseButtonPress, pressed, Qt::LeftButton);
    send(*image, QEvent::MouseMove, pressed + QPoint(20, 10), Qt::LeftButton);
    send(*image, QEvent::MouseMove, pressed + QPoint(30, 40), Qt::LeftButton);
    send(*image, QEvent::MouseButtonRelease, pressed + QPoint(30, 40), Qt::NoButton);
    EXPECT_EQ(window.pos(), row.moves ? start + QPoint(30, 40) : start);
    // Moving the mouse after the release leaves the window where it is.
    const QPoint dropped = window.pos();
    // A move with no button held after the release must leave the window where it was dropped.
    send(*image, QEvent::MouseMove, pressed, Qt::NoButton);
    EXPECT_EQ(window.pos(), dropped);
}

// Dragging happens only when canMoveWindow is true; on an inactive window an unset
// acceptsFirstMouse still lets it move and false refuses.
INSTANTIATE_TEST_SUITE_P(ImageView, ImageDrag,
                         testing::Values(DragCase{"UnsetAsAPlainLabel", std::nullopt, std::nullopt,
                                                  true, false},
                                         DragCase{"Refused", false, std::nullopt, true, false},
                                         DragCase{"Allowed", true, std::nullopt, true, true},
                                         DragCase{"FirstClickOnAnInactiveWindowByDefault", true,
                                                  std::nullopt, false, true},
                                         DragCase{"FirstClickRefused", true, false, false, false},
                                         DragCase{"FirstClickAccepted", true, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Text measured for a layout is the text a layer draws: the same units,
// whatever the screen's resolution.
TEST(BoundingRect, MeasuresAsTextLayersDraw) {
    const QString text = "Downloading… 999%";
    QFont font;
    font.setPointSizeF(14);
    kit::TextLayer layer;
    layer.setString(text);
    layer.setFont(font);
    layer.setFontSize(14);
    // The line's rectangle starts at the origin and has the layer's preferred size; its height
    // lies between one and two font sizes.
    const QRectF line = kit::boundingRect(text, font);
    EXPECT_EQ(line.size(), layer.preferredSize());
    EXPECT_EQ(line.topLeft(), QPointF(0, 0));
    EXPECT_GT(line.height(), 14);
    EXPECT_LT(line.height(), 2 * 14);

    // Wrapped within a width, the text takes more lines and no more width.
    const QRectF wrapped = kit::boundingRect(text, font, Qt::TextWordWrap, {100, 0});
    // Wrapped at width 100 the text stays within that width and takes at least two lines, less one
    // for rounding.
    EXPECT_LE(wrapped.width(), 100);
    EXPECT_GE(wrapped.height(), 2 * line.height() - 1);
    // Without the wrapping flag a width only cuts the line short.
    const QRectF cut = kit::boundingRect(text, font, 0, {100, 0});
    // Without Qt::TextWordWrap the width is taken as is: exactly 100 wide and one line high.
    EXPECT_EQ(cut.size(), QSizeF(100, line.height()));
    // An empty text takes no width.
    EXPECT_EQ(kit::boundingRect(QString(), font).width(), 0);
}
