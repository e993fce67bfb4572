// What assistive technologies are told of the controls drawn by layers: the
// roles, names, texts and values they read. The changes they are told of need
// an active accessibility bridge, which the offscreen platform has not: the
// end-to-end test on the accessibility bus hears those.

#include "components/Button.h"
#include "components/ContainerAccessibility.h"
#include "components/ImageView.h"
#include "components/MiddleAlignedTextField.h"
#include "components/ProgressBar.h"
#include "components/ShimmeringLabel.h"
#include "kit/ui/DisplayLink.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/View.h"

#include <QAccessible>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using components::Button;
using components::ImageView;
using components::MiddleAlignedTextField;
using components::ProgressBar;
using components::ShimmeringLabel;

namespace {

// Each test parents its controls to one 400×200 window that has been shown and exposed, so every
// control is queried inside a window that is already on screen. Only the progress bar takes the
// display link.
class AccessibilityTest : public testing::Test {
protected:
    AccessibilityTest() {
        window.resize(400, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Returns the interface Qt keeps for the object. The tests compare these pointers directly (a
    // field's parent against the window's interface, indexOfChild of a button), so they rely on Qt
    // handing back the same interface for the same object.
    static QAccessibleInterface* accessible(QObject* object) {
        return QAccessible::queryAccessibleInterface(object);
    }

    kit::ManualAnimationClock clock{1000.0};
    kit::DisplayLink link;
    QWidget window;
};

} // namespace

TEST_F(AccessibilityTest, LabelsAreReadAsTheirTextAndStatusLinesAsStatus) {
    struct Case {
        const char* name;
        MiddleAlignedTextField* field;
        QAccessible::Role role;
    };
    const QString slogan = QStringLiteral("Empower Your PDFs with the Ultimate AI PDF Editor.");
    // Two plain labels and two status lines. The tests expect StaticText for the
    // MiddleAlignedTextField labels and StatusBar for the ShimmeringLabel ones, whether they wrap
    // or not.
    const Case cases[] = {
        {"title", MiddleAlignedTextField::label(QStringLiteral("Tavo Installer"), &window),
         QAccessible::StaticText},
        {"wrapping slogan", MiddleAlignedTextField::wrappingLabel(slogan, &window),
         QAccessible::StaticText},
        {"status line", ShimmeringLabel::label(QStringLiteral("Downloading… 42%"), &window),
         QAccessible::StatusBar},
        {"success line", ShimmeringLabel::wrappingLabel(QStringLiteral("Done"), &window),
         QAccessible::StatusBar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Geometry is set before showing, so the field has a real rectangle on screen for
        // characterRect(0) to fall inside.
        c.field->setGeometry(10, 10, 200, 40);
        c.field->show();
        QAccessibleInterface* field = accessible(c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->role(), c.role);
        EXPECT_EQ(field->text(QAccessible::Name), c.field->text());
        EXPECT_EQ(field->parent(), accessible(&window)) << "reachable from the window";
        QAccessibleTextInterface* text = field->textInterface();
        ASSERT_NE(text, nullptr);
        // The count is in UTF-16 units, as QString::size is. For "Downloading… 42%", the 11
        // letters, one ellipsis unit, a space and "42%" give 16.
        EXPECT_EQ(text->characterCount(), c.field->text().size());
        // An end offset of -1 is expected to read the whole text, the same as the field's own
        // text.
        EXPECT_EQ(text->text(0, -1), c.field->text());
        EXPECT_EQ(text->text(0, 4), c.field->text().left(4));
        // characterRect is in screen coordinates: the field's local rect, moved by its global
        // origin, must hold the first character's box.
        EXPECT_TRUE(c.field->rect()
                        .translated(c.field->mapToGlobal(QPoint(0, 0)))
                        .contains(text->characterRect(0)));
        // One past the last character has no box: an empty QRect.
        EXPECT_EQ(text->characterRect(text->characterCount()), QRect());
    }

    auto* named = MiddleAlignedTextField::label(QStringLiteral("12"), &window);
    named->setAccessibleName(QStringLiteral("Seconds left"));
    EXPECT_EQ(accessible(named)->text(QAccessible::Name), QStringLiteral("Seconds left"))
        << "a name of its own wins over the text";
}

// While editable, the field itself offers no text. Its single accessible child, the editor,
// carries the text, so a screen reader reads it only once.
TEST_F(AccessibilityTest, EditableFieldLeavesItsTextToTheLineEditor) {
    auto* field = new MiddleAlignedTextField(&window);
    field->setText(QStringLiteral("9100012345"));
    field->setGeometry(10, 10, 200, 32);
    field->show();
    QAccessibleInterface* container = accessible(field);
    EXPECT_EQ(container->textInterface(), nullptr);
    EXPECT_NE(container->role(), QAccessible::StaticText);
    ASSERT_EQ(container->childCount(), 1);
    EXPECT_EQ(container->child(0)->role(), QAccessible::EditableText);
    QAccessibleTextInterface* editor = container->child(0)->textInterface();
    EXPECT_EQ(editor->text(0, editor->characterCount()), QStringLiteral("9100012345"));

    // The same interface pointer is read again after the change, so role and textInterface are
    // expected to follow the field's state rather than what it was when the interface was first
    // queried.
    field->setEditable(false);
    EXPECT_EQ(container->role(), QAccessible::StaticText) << "a label now, read as one";
    ASSERT_NE(container->textInterface(), nullptr);
    EXPECT_EQ(container->textInterface()->text(0, -1), QStringLiteral("9100012345"));
}

TEST_F(AccessibilityTest, ProgressBarIsReadAsItsValueOfItsMaximum) {
    auto* bar = new ProgressBar(&window, &link);
    bar->setGeometry(10, 10, 204, 12);
    bar->show();
    QAccessibleInterface* accessibleBar = accessible(bar);
    ASSERT_NE(accessibleBar, nullptr);
    EXPECT_EQ(accessibleBar->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface* value = accessibleBar->valueInterface();
    ASSERT_NE(value, nullptr);

    struct Case {
        const char* name;
        double maxValue;
        double progress;
        double current;
        double maximum;
        QString percent;
    };
    // The percent text is truncated, not rounded: 42.7 of 100 reads "42%", not "43%". One of 4
    // reads "25%". The current value is clamped to the range 0 to maximum: 150 gives 100, and -5
    // or NaN give 0. A zero maximum gives 0 and "0%".
    const Case cases[] = {
        {"part way", 100, 42.7, 42.7, 100, QStringLiteral("42%")},
        {"nothing yet", 100, 0, 0, 100, QStringLiteral("0%")},
        {"above the maximum is all", 100, 150, 100, 100, QStringLiteral("100%")},
        {"below 0 is nothing", 100, -5, 0, 100, QStringLiteral("0%")},
        {"another maximum", 4, 1, 1, 4, QStringLiteral("25%")},
        {"no maximum, no proportion", 0, 50, 0, 0, QStringLiteral("0%")},
        {"not a number is nothing", 100, std::nan(""), 0, 100, QStringLiteral("0%")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the maximum first, then the progress, so the progress is judged against
        // that case's maximum.
        bar->setMaxValue(c.maxValue);
        bar->setProgress(c.progress);
        EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), c.current);
        EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), c.maximum);
        EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), 0.0);
        EXPECT_EQ(accessibleBar->text(QAccessible::Value), c.percent);
    }
}

// The container accessibility is installed before any view is queried; the child lists below rely
// on it.
TEST_F(AccessibilityTest, AViewOffersItsShownChildrenButNotHiddenOnesNorDecoration) {
    components::ContainerAccessibility::install();
    auto* view = new kit::View(&window);
    view->setGeometry(0, 0, 400, 200);
    auto* heading = new ImageView(view);
    heading->setHeading(QStringLiteral("Tavo"));
    auto* logo = new ImageView(view); // a picture without a name: decoration
    auto* label = MiddleAlignedTextField::label(QStringLiteral("Tavo Installer"), view);
    auto* buttonView = new kit::View(view);
    auto* button = new Button(QString(), buttonView);
    view->show();

    // Walks the view's accessible children by index. For each one it checks that indexOfChild
    // gives the same index back, so an assistive technology can go both ways.
    const auto offered = [&] {
        QList<QObject*> children;
        QAccessibleInterface* container = accessible(view);
        for (int index = 0; index < container->childCount(); ++index) {
            QAccessibleInterface* child = container->child(index);
            EXPECT_EQ(container->indexOfChild(child), index);
            children << child->object();
        }
        return children;
    };
    // The list follows the order the children were added. The nameless logo is left out, and the
    // button is reached through its own view rather than offered directly.
    EXPECT_EQ(offered(), (QList<QObject*>{heading, label, buttonView}));
    EXPECT_EQ(accessible(heading)->role(), QAccessible::Heading);
    EXPECT_EQ(accessible(heading)->text(QAccessible::Name), QStringLiteral("Tavo"));

    // The button's view hidden (as behind the progress area): it goes, with
    // the nameless button in it; a named picture is offered.
    buttonView->hide();
    logo->setAccessibleName(QStringLiteral("Tavo logo"));
    // The logo now appears between the heading and the label, in its place in creation order.
    EXPECT_EQ(offered(), (QList<QObject*>{heading, logo, label}));
    EXPECT_EQ(accessible(logo)->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible(view)->indexOfChild(accessible(button)), -1);
}

// Screen readers press a button through its accessible actions rather than with the mouse.
TEST_F(AccessibilityTest, AButtonsFirstActionPressesIt) {
    auto* button = new Button(QStringLiteral("Install"), &window);
    button->setGeometry(10, 10, 120, 40);
    button->show();
    int clicks = 0;
    QObject::connect(button, &Button::clicked, [&] { ++clicks; });
    QAccessibleActionInterface* actions = accessible(button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QStringList names = actions->actionNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.front(), QAccessibleActionInterface::pressAction())
        << names.join(", ").toStdString();
    // A screen reader's default: the first action.
    actions->doAction(names.front());
    // Exactly one click: the action must not also trigger a second press.
    EXPECT_EQ(clicks, 1);
}
