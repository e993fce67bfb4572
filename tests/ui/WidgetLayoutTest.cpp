#include "kit/ui/WidgetLayout.h"
#include "components/MiddleAlignedTextField.h"
#include "kit/ui/AnimationGroup.h"
#include "kit/ui/DisplayLink.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/View.h"
#include "support/MainQueue.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>

using kit::ConstraintSet;
using kit::LayoutAxis;
using kit::LayoutItem;
using kit::priority;
using kit::SolverError;
using kit::View;
using kit::WidgetLayout;
using testing_support::drainMainQueue;

namespace {

// A form in a 400 x 300 host: a label hugging its text at the top, a button
// 16 below it, and a field filling the width less 20 on each side, 16 below
// the button.
class FormLayout : public testing::Test {
protected:
    void SetUp() override {
        host.resize(400, 300);
        LayoutItem& root = layout.root();
        LayoutItem& name = layout.item(label);
        LayoutItem& ok = layout.item(button);
        LayoutItem& entry = layout.item(field);
        ASSERT_TRUE(layout.setConstraints(
            label, {name.top() == root.top() + 20, name.centerX() == root.centerX()}));
        ASSERT_TRUE(layout.setConstraints(
            button, {ok.top() == name.bottom() + 16, ok.centerX() == root.centerX()}));
        ASSERT_TRUE(layout.setConstraints(field, {entry.top() == ok.bottom() + 16,
                                                  entry.left() == root.left() + 20,
                                                  entry.right() == root.right() - 20}));
    }

    QWidget host;
    QLabel label{"Name of the folder", &host};
    QPushButton button{"Install", &host};
    QLineEdit field{&host};
    WidgetLayout layout{host};
};

// Where a widget of the given size hint lands, centred in a host of the
// given width at the given top.
QRect centred(const QSize& hint, int hostWidth, int top) {
    return {static_cast<int>(std::lround((hostWidth - hint.width()) / 2.0)), top, hint.width(),
            hint.height()};
}

} // namespace

TEST_F(FormLayout, WidgetsTakeTheirHintsAndTheConstraintsPlaceThem) {
    layout.layoutSubtreeIfNeeded();
    const QSize labelHint = label.sizeHint();
    const QSize buttonHint = button.sizeHint();
    ASSERT_GT(labelHint.width(), 0);
    // Both hug their content: the label centred 20 from the top, the button
    // 16 under it.
    EXPECT_EQ(label.geometry(), centred(labelHint, 400, 20));
    const int buttonTop = 20 + labelHint.height() + 16;
    EXPECT_EQ(button.geometry(), centred(buttonHint, 400, buttonTop));
    // The field's width comes from the edges, its height from its hint.
    EXPECT_EQ(field.geometry(),
              QRect(20, buttonTop + buttonHint.height() + 16, 360, field.sizeHint().height()));
}

TEST_F(FormLayout, ResizingTheHostLaysOutAgainInTheNextTurn) {
    host.show();
    layout.layoutSubtreeIfNeeded();
    host.resize(600, 300);
    EXPECT_EQ(field.width(), 360) << "passes wait for the event loop";
    drainMainQueue();
    EXPECT_EQ(field.width(), 560);
    EXPECT_EQ(label.geometry(), centred(label.sizeHint(), 600, 20));
}

TEST_F(FormLayout, NewTextRelaysOutItsWidgetAndThoseTiedToIt) {
    host.show();
    layout.layoutSubtreeIfNeeded();
    label.setText("A much longer name for the folder\non two lines");
    button.setText("Go");
    drainMainQueue();
    EXPECT_EQ(label.geometry(), centred(label.sizeHint(), 400, 20));
    const int buttonTop = 20 + label.sizeHint().height() + 16;
    EXPECT_EQ(button.geometry(), centred(button.sizeHint(), 400, buttonTop));
    EXPECT_EQ(field.y(), buttonTop + button.sizeHint().height() + 16);
}

TEST_F(FormLayout, HiddenWidgetsKeepTheirPlace) {
    host.show();
    layout.layoutSubtreeIfNeeded();
    const QRect buttonBefore = button.geometry();
    label.hide();
    host.resize(500, 300);
    drainMainQueue();
    EXPECT_EQ(button.geometry(), buttonBefore.translated(50, 0))
        << "still 16 below the hidden label";
    EXPECT_EQ(layout.constraintsOf(label).size(), 2u);
}

TEST_F(FormLayout, ARefusedChangeKeepsTheOldConstraintsAndFrames) {
    layout.layoutSubtreeIfNeeded();
    const QRect before = field.geometry();
    LayoutItem& entry = layout.item(field);
    const ConstraintSet old = layout.constraintsOf(field);
    // Wider than the host allows between its required edges.
    auto refused = layout.setConstraints(
        field, {entry.top() == layout.root().top(), entry.left() == layout.root().left() + 20,
                entry.right() == layout.root().right() - 20, entry.width() == 500});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, SolverError::Kind::UnsatisfiableConstraint);
    EXPECT_EQ(layout.constraintsOf(field).constraints(), old.constraints());
    host.resize(400, 300);
    layout.setNeedsLayout();
    layout.layoutSubtreeIfNeeded();
    EXPECT_EQ(field.geometry(), before);
}

TEST_F(FormLayout, ADestroyedWidgetIsLeftAlone) {
    layout.layoutSubtreeIfNeeded();
    auto* extra = new QLabel("extra", &host);
    LayoutItem& item = layout.item(*extra);
    ASSERT_TRUE(layout.setConstraints(
        *extra, {item.top() == layout.root().top(), item.right() == layout.root().right()}));
    layout.layoutSubtreeIfNeeded();
    delete extra;
    // Would move the widget that is gone.
    host.resize(420, 300);
    drainMainQueue();
    EXPECT_EQ(field.width(), 380);
}

// A line at most 380 wide between margins of 20: a window wider than that
// cannot be filled. The content stops growing instead of the window's size
// being refused, and it still follows the window below the cap.
TEST(WidgetLayoutCap, AHostWiderThanTheContentAllowsCapsTheContent) {
    QWidget host;
    host.resize(300, 100);
    QLabel line("Downloading… 999%", &host);
    QLabel title("Title", &host);
    WidgetLayout layout(host);
    LayoutItem& root = layout.root();
    LayoutItem& item = layout.item(line);
    LayoutItem& heading = layout.item(title);
    ASSERT_TRUE(
        layout.setConstraints(line, {item.top() == root.top() + 40, item.left() == root.left() + 20,
                                     item.right() == root.right() - 20, item.width() <= 380}));
    ASSERT_TRUE(layout.setConstraints(
        title, {heading.top() == root.top(), heading.centerX() == root.centerX()}));
    host.show();
    for (const auto& [hostWidth, lineWidth] :
         {std::pair{300, 260}, {420, 380}, {600, 380}, {1000, 380}, {350, 310}}) {
        host.resize(hostWidth, 100);
        drainMainQueue();
        EXPECT_EQ(line.geometry(), QRect(20, 40, lineWidth, line.sizeHint().height()))
            << "window " << hostWidth;
        // Centred in the content, which is as wide as the line allows.
        EXPECT_NEAR(title.x() + title.width() / 2.0, (lineWidth + 40) / 2.0, 0.5)
            << "window " << hostWidth;
    }
}

// Two labels share a row exactly as wide as the host; which one gives way is
// decided by priorities alone.
struct RowCase {
    const char* name;
    int hostWidth;
    // Compression resistance and hugging of the left and the right label.
    int leftResistance, rightResistance;
    int leftHugging, rightHugging;
    // An optional wish for the left label's width, and its priority.
    double wantedLeft;
    int wantedPriority;
    double expectedLeft;
};

class RowPriorities : public testing::TestWithParam<RowCase> {};

TEST_P(RowPriorities, TheLowerPriorityGivesWay) {
    const RowCase& row = GetParam();
    QWidget host;
    host.resize(row.hostWidth, 40);
    // Views of fixed content sizes, 150 and 100 wide.
    struct Sized : View {
        explicit Sized(double width, QWidget* parent) : View(parent), width(width) {}
        kit::IntrinsicSize intrinsicContentSize() const override { return {width, 20}; }
        double width;
    };
    Sized left(150, &host);
    Sized right(100, &host);
    WidgetLayout layout(host);
    LayoutItem& a = layout.item(left);
    LayoutItem& b = layout.item(right);
    ASSERT_TRUE(
        layout.setCompressionResistancePriority(left, LayoutAxis::Horizontal, row.leftResistance));
    ASSERT_TRUE(layout.setCompressionResistancePriority(right, LayoutAxis::Horizontal,
                                                        row.rightResistance));
    ASSERT_TRUE(layout.setContentHuggingPriority(left, LayoutAxis::Horizontal, row.leftHugging));
    ASSERT_TRUE(layout.setContentHuggingPriority(right, LayoutAxis::Horizontal, row.rightHugging));
    ConstraintSet leftSet{a.left() == layout.root().left(), a.top() == layout.root().top(),
                          a.right() == b.left()};
    if (row.wantedPriority > 0) {
        leftSet.add((a.width() == row.wantedLeft) | priority(row.wantedPriority));
    }
    ASSERT_TRUE(layout.setConstraints(left, leftSet));
    ASSERT_TRUE(layout.setConstraints(
        right, {b.right() == layout.root().right(), b.top() == layout.root().top()}));
    layout.layoutSubtreeIfNeeded();
    EXPECT_EQ(left.frame().width(), row.expectedLeft);
    EXPECT_EQ(right.frame().width(), row.hostWidth - row.expectedLeft);
}

INSTANTIATE_TEST_SUITE_P(
    WidgetLayout, RowPriorities,
    testing::Values(
        // 200 for 250 of content: the lower resistance is squeezed.
        RowCase{"LeftResistsMore", 200, 751, 750, 250, 250, 0, 0, 150},
        RowCase{"RightResistsMore", 200, 750, 751, 250, 250, 0, 0, 100},
        RowCase{"ResistanceBeatsHugging", 200, 750, 250, 250, 251, 0, 0, 150},
        // 300 for 250: the lower hugging grows.
        RowCase{"LeftHugsLess", 300, 750, 750, 249, 250, 0, 0, 200},
        RowCase{"RightHugsLess", 300, 750, 750, 250, 249, 0, 0, 150},
        // A wish at 999 beats content at 750, and a required one beats both.
        RowCase{"WishAt999BeatsResistance", 300, 750, 750, 250, 250, 120, 999, 120},
        RowCase{"ResistanceAt1000BeatsWishAt999", 300, 1000, 750, 250, 250, 120, 999, 150},
        RowCase{"RequiredWishBeatsResistance", 300, 750, 750, 250, 250, 120, 1000, 120}),
    [](const auto& info) { return std::string(info.param.name); });

// Layout changes made inside an animation group that allows implicit
// animation move the views from their old frames to the new ones.
TEST(WidgetLayoutAnimation, AChangedLayoutAnimatesTheViews) {
    kit::ManualAnimationClock clock;
    kit::DisplayLink link;
    QWidget host;
    host.resize(400, 300);
    View box(&host, &link);
    WidgetLayout layout(host);
    LayoutItem& item = layout.item(box);
    LayoutItem& root = layout.root();
    ASSERT_TRUE(
        layout.setConstraints(box, {item.top() == root.top() + 100, item.left() == root.left() + 20,
                                    item.width() == 100, item.height() == 40}));
    layout.layoutSubtreeIfNeeded();
    ASSERT_EQ(box.geometry(), QRect(20, 100, 100, 40));

    bool completed = false;
    kit::AnimationGroup::run(
        {.duration = 0.4, .timing = kit::TimingFunction::linear(), .allowsImplicitAnimation = true},
        [&] {
            ASSERT_TRUE(layout.setConstraints(box, {item.top() == root.top() + 200,
                                                    item.right() == root.right() - 20,
                                                    item.width() == 200, item.height() == 60}));
            layout.layoutSubtreeIfNeeded();
        },
        [&] { completed = true; });
    EXPECT_EQ(box.frame(), QRectF(180, 200, 200, 60)) << "the frame is the target";
    EXPECT_EQ(box.geometry(), QRect(20, 100, 100, 40));
    clock.advance(0.2);
    link.tick();
    EXPECT_EQ(box.geometry(), QRect(100, 150, 150, 50)) << "half way";
    clock.advance(0.2);
    link.tick();
    EXPECT_EQ(box.geometry(), QRect(180, 200, 200, 60));
    drainMainQueue();
    EXPECT_TRUE(completed);

    // Outside a group the same kind of change lands at once.
    ASSERT_TRUE(layout.setConstraints(box, {item.top() == root.top(), item.left() == root.left(),
                                            item.width() == 10, item.height() == 10}));
    layout.layoutSubtreeIfNeeded();
    EXPECT_EQ(box.geometry(), QRect(0, 0, 10, 10));
}

// Many requests in one turn of the event loop make one pass.
TEST(WidgetLayoutPasses, RequestsInOneTurnAreOnePass) {
    QWidget host;
    host.resize(300, 200);
    struct Counting : View {
        using View::View;
        void resizeEvent(QResizeEvent* event) override {
            ++resizes;
            View::resizeEvent(event);
        }
        int resizes = 0;
    };
    Counting box(&host);
    WidgetLayout layout(host);
    LayoutItem& item = layout.item(box);
    const auto fill = [&](double inset) {
        return ConstraintSet{item.top() == layout.root().top() + inset,
                             item.left() == layout.root().left() + inset,
                             item.right() == layout.root().right() - inset,
                             item.bottom() == layout.root().bottom() - inset};
    };
    host.show();
    drainMainQueue();
    box.resizes = 0;
    for (double inset : {10.0, 20.0, 30.0}) {
        ASSERT_TRUE(layout.setConstraints(box, fill(inset)));
        host.resize(300 + static_cast<int>(inset), 200);
    }
    EXPECT_TRUE(layout.needsLayout());
    drainMainQueue();
    EXPECT_FALSE(layout.needsLayout());
    EXPECT_EQ(box.geometry(), QRect(30, 30, 270, 140));
    EXPECT_EQ(box.resizes, 1);
}

// Content whose wish depends on the size it was given settles in a few
// rounds; content that never settles must not hang the window.
TEST(WidgetLayoutPasses, ContentThatNeverSettlesEndsThePassAnyway) {
    QWidget host;
    host.resize(300, 200);
    struct Greedy : View {
        using View::View;
        kit::IntrinsicSize intrinsicContentSize() const override {
            return {frame().width() + 10, 20};
        }
    };
    Greedy greedy(&host);
    WidgetLayout layout(host);
    LayoutItem& item = layout.item(greedy);
    ASSERT_TRUE(layout.setConstraints(
        greedy, {item.top() == layout.root().top(), item.left() == layout.root().left()}));
    const double before = greedy.frame().width();
    layout.layoutSubtreeIfNeeded();
    EXPECT_FALSE(layout.needsLayout());
    EXPECT_GT(greedy.frame().width(), before);
    EXPECT_LE(greedy.frame().width(), before + 10 * 5);
}

// A wrapping text field narrowed by its constraints grows a line, and its
// text change while hidden still reaches the layout.
TEST(WidgetLayoutText, AWrappingLabelTakesTheHeightOfItsWidth) {
    QWidget host;
    host.resize(400, 200);
    auto* slogan = components::MiddleAlignedTextField::wrappingLabel(
        "Empower Your PDFs with the Ultimate AI PDF Editor.", &host);
    QFont font = slogan->font();
    font.setPointSizeF(12);
    slogan->setFont(font);
    WidgetLayout layout(host);
    LayoutItem& item = layout.item(*slogan);
    ASSERT_TRUE(layout.setConstraints(*slogan, {item.top() == layout.root().top() + 10,
                                                item.centerX() == layout.root().centerX()}));
    host.show();
    layout.layoutSubtreeIfNeeded();
    const double oneLine = slogan->frame().height();
    const double fullWidth = slogan->frame().width();
    ASSERT_GT(fullWidth, 150);

    ASSERT_TRUE(layout.setConstraints(*slogan, {item.top() == layout.root().top() + 10,
                                                item.centerX() == layout.root().centerX(),
                                                item.width() <= 150}));
    layout.layoutSubtreeIfNeeded();
    EXPECT_EQ(slogan->frame().width(), 150);
    EXPECT_GE(slogan->frame().height(), 2 * oneLine - 1) << "wrapped onto more lines";

    slogan->hide();
    slogan->setText("Short");
    ASSERT_TRUE(
        testing_support::runMainQueueUntil([&] { return slogan->frame().height() == oneLine; }));
    EXPECT_LT(slogan->frame().width(), 150);
}

// A small form as a dialog would lay it out, kept as a picture: a title, a
// wrapping message, a field with insets and a button, over a light
// background.
TEST(WidgetLayoutPicture, ASmallForm) {
    View host;
    host.setBackgroundColor(QColor(247, 247, 247));
    host.resize(360, 220);
    QFont font;
    font.setPointSizeF(13);
    auto* title = components::MiddleAlignedTextField::label("Channel ID", &host);
    title->setFont(font);
    auto* message = components::MiddleAlignedTextField::wrappingLabel(
        "Enter the ten digits of the channel through which the installer was obtained.", &host);
    font.setPointSizeF(12);
    message->setFont(font);
    message->setTextColor(QColor(136, 136, 136));
    message->setAlignment(kit::TextAlignment::Center);
    auto* field = new components::MiddleAlignedTextField(&host);
    field->setFont(font);
    field->setLeftPadding(8);
    field->setRightPadding(8);
    field->setText("9100000000");
    QPushButton button("Save", &host);

    WidgetLayout layout(host);
    LayoutItem& root = layout.root();
    LayoutItem& heading = layout.item(*title);
    LayoutItem& text = layout.item(*message);
    LayoutItem& entry = layout.item(*field);
    LayoutItem& save = layout.item(button);
    ASSERT_TRUE(layout.setConstraints(
        *title, {heading.top() == root.top() + 16, heading.centerX() == root.centerX()}));
    ASSERT_TRUE(layout.setConstraints(*message, {text.top() == heading.bottom() + 8,
                                                 text.left() >= root.left() + 20,
                                                 text.centerX() == root.centerX()}));
    ASSERT_TRUE(layout.setConstraints(
        *field, {entry.top() == text.bottom() + 16, entry.left() == root.left() + 20,
                 entry.right() == root.right() - 20, entry.height() == 32}));
    ASSERT_TRUE(
        layout.setConstraints(button, {save.top() == entry.bottom() + 16,
                                       save.right() == root.right() - 20, save.width() >= 96}));
    host.show();
    layout.layoutSubtreeIfNeeded();
    const QImage picture = host.grab().toImage();
    QDir().mkpath(TAVO_RENDER_OUTPUT_DIR);
    picture.save(TAVO_RENDER_OUTPUT_DIR "/widget-layout-form.png");

    // The message wraps within the margins and pushes what follows down.
    EXPECT_EQ(message->frame().width(), 320);
    EXPECT_GT(message->frame().height(), 1.5 * title->frame().height());
    EXPECT_EQ(field->geometry(),
              QRect(20, static_cast<int>(message->frame().bottom() + 16 + 0.5), 320, 32));
    EXPECT_EQ(button.geometry().right() + 1, 340);
    EXPECT_LE(button.geometry().bottom(), 220) << "everything fits";
}
