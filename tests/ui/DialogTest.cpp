/*
 * Checks the dialog component's layout, presentation and styling. A table-driven test builds six
 * dialogs, forces their layout, checks frame positions against spacing rules and saves a picture
 * of each over a white backdrop. A fixture shows a window with a focused line edit and presents
 * dialogs modally over it; finishFades() moves the manual clock past the fade and drains the main
 * queue. Those tests check that a dialog's mask is hidden before its button action runs, that
 * Return and Escape reach the right dialog while another fades, and that a click ends a
 * stand-alone window's loop. Smaller tests cover the accessible name and the mapping from style
 * numbers to button styles.
 */
#include "components/Dialog.h"
#include "components/Button.h"
#include "components/ButtonStyles.h"
#include "components/MaskView.h"
#include "components/MiddleAlignedTextField.h"
#include "components/ModalPresentation.h"
#include "kit/ui/ManualAnimationClock.h"
#include "support/MainQueue.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using components::Dialog;
using components::MaskView;
using components::ModalPresentation;
using testing_support::drainMainQueue;

namespace {

using Style = Dialog::ButtonStyle;

QFont messageFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(12);
    return font;
}

// Every message line uses a 12-point font, a grey-53 colour and centred alignment.
void addMessage(Dialog& dialog, const QString& text) {
    dialog.addLabel(text, messageFont(), QColor(53, 53, 53), kit::TextAlignment::Center);
}

QRect frameOf(const QWidget& widget) {
    return widget.geometry();
}

// Keeps a picture of the dialog on a white backdrop, shadow and all.
void keepInGallery(Dialog& dialog, const QString& name) {
    QWidget backdrop;
    backdrop.setAutoFillBackground(true);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    backdrop.setPalette(white);
    QWidget* formerParent = dialog.parentWidget();
    dialog.setParent(&backdrop);
    dialog.move(30, 30);
    backdrop.resize(dialog.width() + 60, dialog.height() + 60);
    backdrop.show();
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    // The gallery folder lies beside the render output folder; cleanPath resolves the ".." in the
    // path.
    const QString folder = QDir::cleanPath(TAVO_RENDER_OUTPUT_DIR "/../gallery");
    QDir().mkpath(folder);
    backdrop.grab().save(folder + "/dialog_" + name + ".png");
    dialog.setParent(formerParent);
}

} // namespace

TEST(DialogLayout, ButtonsFollowTheConstraintRules) {
    struct Case {
        const char* name;
        double width;
        QString title;
        std::function<void(Dialog&)> build;
        std::function<void(Dialog&)> check;
    };
    // Geometry of the button at the given index; at() throws if that many buttons were not added.
    const auto button = [](Dialog& dialog, std::size_t index) -> QRect {
        return frameOf(*dialog.buttons().at(index).button);
    };
    // The checks use bottom() + 1 because a QRect's bottom is top + height − 1; a button at top 40
    // with height 32 has bottom 71, so the next item starts at 72 plus the gap.
    const Case cases[] = {
        {"quit_confirmation", 320, "Warning",
         [](Dialog& dialog) {
             addMessage(dialog, "Tavo is still installing. Are you sure you want to exit?");
             dialog.addButton("Continue Installing", Style::primary, "\r", true,
                              Dialog::buttonSpacing);
             dialog.addButton("Exit", Style::standard, "\x1b", true, Dialog::buttonSpacing);
         },
         [&](Dialog& dialog) {
             EXPECT_EQ(dialog.width(), 320);
             const QRect line = frameOf(*dialog.labels().front());
             EXPECT_EQ(line.top(), frameOf(dialog.titleLabel()).bottom() + 1 + 8);
             EXPECT_EQ(button(dialog, 0).top(), line.bottom() + 1 + 20);
             EXPECT_EQ(button(dialog, 1).top(), button(dialog, 0).bottom() + 1 + 10);
             EXPECT_EQ(button(dialog, 0).width(), 250);
             EXPECT_EQ(button(dialog, 0).height(), 32);
             EXPECT_EQ(button(dialog, 0).center().x(), button(dialog, 1).center().x());
             // Half of the 320 width, so both full-width buttons are centred.
             EXPECT_NEAR(QRectF(button(dialog, 0)).center().x(), 160, 0.5);
             EXPECT_EQ(dialog.height(), button(dialog, 1).bottom() + 1 + 26);
         }},
        {"install_error_380", 380, "Install Error",
         [](Dialog& dialog) {
             addMessage(dialog, "An error occurred during installation. Please try reinstalling "
                                "to fix this problem.");
             dialog.addButton("Retry", Style::primary, "\r", true, Dialog::buttonSpacing);
             dialog.addButton("Exit", Style::standard, "\x1b", true, 3);
         },
         [&](Dialog& dialog) {
             // 380 is the 328-point title plus two 26-point insets, the same inset the accessory
             // case checks.
             EXPECT_EQ(dialog.width(), 380) << "title width 328 and two insets";
             EXPECT_EQ(frameOf(dialog.titleLabel()).width(), 328);
             EXPECT_EQ(button(dialog, 1).top(), button(dialog, 0).bottom() + 1 + 3)
                 << "a later button keeps its own offset";
         }},
        {"half_width_pairs", 320, "Pairs",
         [](Dialog& dialog) {
             // An offset of 99 here must not move the first button; the check expects 20 below the
             // title.
             dialog.addButton("Left", Style::bordered, "", false, 99);
             dialog.addButton("Right", Style::primary, "", false, Dialog::buttonSpacing);
             dialog.addButton("Alone", Style::alert, "", false, Dialog::buttonSpacing);
         },
         [&](Dialog& dialog) {
             EXPECT_EQ(button(dialog, 0).top(), frameOf(dialog.titleLabel()).bottom() + 1 + 20)
                 << "the first button is 20 below, whatever its offset";
             EXPECT_EQ(button(dialog, 0).top(), button(dialog, 1).top());
             EXPECT_EQ(button(dialog, 0).width(), button(dialog, 1).width());
             // The pair sits 5 points either side of the centre at 160, leaving a 10-point gap.
             EXPECT_EQ(button(dialog, 0).right() + 1, 160 - 5);
             EXPECT_EQ(button(dialog, 1).left(), 160 + 5);
             EXPECT_GE(button(dialog, 0).width(), 120);
             EXPECT_EQ(button(dialog, 2).top(), button(dialog, 0).bottom() + 1 + 10)
                 << "a third half starts a new row";
             EXPECT_EQ(button(dialog, 2).right() + 1, 160 - 5);
         }},
        {"untitled_line", 320, "",
         [](Dialog& dialog) { addMessage(dialog, "A line in the title's place."); },
         [&](Dialog& dialog) {
             // With an empty title, the first line takes the title's top position.
             EXPECT_EQ(frameOf(*dialog.labels().front()).top(), frameOf(dialog.titleLabel()).top());
         }},
        {"line_after_buttons", 320, "Late line",
         [](Dialog& dialog) {
             addMessage(dialog, "First line.");
             dialog.addButton("OK", Style::primary, "\r", true, Dialog::buttonSpacing);
             addMessage(dialog, "A second line, added after the button.");
         },
         [&](Dialog& dialog) {
             // A line added after a button still goes above the buttons, 6 below the earlier line.
             EXPECT_EQ(button(dialog, 0).top(), frameOf(*dialog.labels().back()).bottom() + 1 + 20);
             EXPECT_EQ(frameOf(*dialog.labels().back()).top(),
                       frameOf(*dialog.labels().front()).bottom() + 1 + 6);
         }},
        {"accessory_field", 320, "Set Channel Identifier",
         [](Dialog& dialog) {
             dialog.addButton("OK", Style::primary, "\r", true, Dialog::buttonSpacing);
             dialog.addButton("Log", Style::bordered, "", true, Dialog::buttonSpacing);
             dialog.addButton("Cancel", Style::standard, "\x1b", true, Dialog::buttonSpacing);
         },
         [&](Dialog& dialog) {
             const QRect accessory = frameOf(*dialog.accessoryView());
             // The accessory is 12 below the title and inset 26 on each side: 320 − 52 = 268 wide.
             EXPECT_EQ(accessory.top(), frameOf(dialog.titleLabel()).bottom() + 1 + 12);
             EXPECT_EQ(accessory.left(), 26);
             EXPECT_EQ(accessory.width(), 320 - 52);
             EXPECT_EQ(button(dialog, 0).top(), accessory.bottom() + 1 + 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the accessory case, matched by name, builds a field; the others pass nullptr.
        QWidget* accessory = nullptr;
        if (std::string(c.name) == "accessory_field") {
            auto* field = new components::MiddleAlignedTextField;
            field->setText("9100000000");
            field->resize(100, 32);
            accessory = field;
        }
        Dialog dialog(c.title, std::nullopt, accessory, c.width);
        c.build(dialog);
        // Layout is forced so that the frames read by check() are final.
        dialog.layoutSubtreeIfNeeded();
        c.check(dialog);
        keepInGallery(dialog, c.name);
    }
}

namespace {

// A window with a text field being edited, over which dialogs are shown.
class DialogPresentationTest : public testing::Test {
protected:
    // The window must be active with the field focused, so key clicks later go to the field unless
    // a dialog intercepts them.
    void SetUp() override {
        window.resize(600, 500);
        field.setGeometry(10, 10, 200, 30);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field.setFocus();
    }

    // Advances the clock past the fade, then drains the main queue twice around a 40 ms wait, so
    // work queued by timers during the wait also runs.
    void finishFades() {
        clock.advance(ModalPresentation::fadeDuration);
        drainMainQueue();
        QTest::qWait(40);
        drainMainQueue();
    }

    // qobject_cast gives nullptr when the dialog has no parent or its parent is not a MaskView;
    // later tests use this to see that the mask is gone.
    static MaskView* maskOf(const Dialog& dialog) {
        return qobject_cast<MaskView*>(dialog.parentWidget());
    }

    // Clicks are sent to the window's handle, so positions must be in window coordinates.
    QPoint centreInWindow(const QWidget& widget) const {
        return widget.mapTo(&window, widget.rect().center());
    }

    kit::ManualAnimationClock clock;
    QWidget window;
    QLineEdit field{&window};
};

} // namespace

TEST_F(DialogPresentationTest, ADialogClosesBeforeTheActionRuns) {
    Dialog dialog("Warning", std::nullopt, nullptr, 320);
    std::optional<bool> showingDuringAction;
    Dialog next("Next", std::nullopt, nullptr, 320);
    // The action records whether the first mask is still showing, then presents a second dialog
    // from inside the action.
    dialog.addButton("OK", Style::primary, "\r", true, Dialog::buttonSpacing, [&] {
        showingDuringAction = maskOf(dialog)->isShowed();
        ModalPresentation::presentAsModalDialogIn(next, &window, true);
    });
    ModalPresentation::presentAsModalDialogIn(dialog, &window, true);
    finishFades();
    MaskView* first = maskOf(dialog);
    ASSERT_NE(first, nullptr);

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      centreInWindow(*dialog.buttons().front().button));
    ASSERT_TRUE(showingDuringAction.has_value()) << "the button was clicked";
    EXPECT_FALSE(*showingDuringAction);
    MaskView* second = maskOf(next);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // children().last() is the most recently added child, which puts the new mask in front of the
    // one fading out.
    EXPECT_EQ(window.children().last(), second) << "the new mask lies above the fading one";
    finishFades();
    // Once the fades finish, the first dialog no longer has a mask parent.
    EXPECT_EQ(maskOf(dialog), nullptr);
    ModalPresentation::dismissModalDialog(next);
    finishFades();
}

TEST_F(DialogPresentationTest, ReturnAndEscapeClickTheirButtons) {
    struct Case {
        Qt::Key key;
        int expected;
    };
    // Return must run OK, which sets 0, and Escape must run Cancel, which sets 1. Log would set 2,
    // and -1 means no button ran.
    for (const Case& c : {Case{Qt::Key_Return, 0}, Case{Qt::Key_Escape, 1}}) {
        SCOPED_TRACE(c.key);
        Dialog dialog("Set Channel Identifier", std::nullopt, nullptr, 320);
        int ran = -1;
        dialog.addButton("OK", Style::primary, "\r", true, Dialog::buttonSpacing, [&] { ran = 0; });
        dialog.addButton("Log", Style::bordered, "", true, Dialog::buttonSpacing, [&] { ran = 2; });
        dialog.addButton("Cancel", Style::standard, "\x1b", true, Dialog::buttonSpacing,
                         [&] { ran = 1; });
        ModalPresentation::presentAsModalDialogIn(dialog, &window, false);
        finishFades();
        // Presenting with false leaves the keyboard focus on the field, so the key is sent there.
        ASSERT_TRUE(field.hasFocus());
        QTest::keyClick(&field, c.key);
        EXPECT_EQ(ran, c.expected);
        EXPECT_FALSE(maskOf(dialog)->isShowed());
        EXPECT_EQ(field.text(), "") << "the key reached nothing under the mask";
        finishFades();
    }
}

// The dialog shown as the one before starts to fade out (the notice whose OK
// brings the identifier dialog back) answers Return and Escape at once; so
// does the one before, shown again while its old mask still fades.
TEST_F(DialogPresentationTest, KeysGoToTheDialogComingInWhileTheOneBeforeFadesOut) {
    // Each iteration rebuilds both dialogs, so keys and recorded actions from one iteration do not
    // carry into the next.
    for (const auto& [key, button] :
         {std::pair{Qt::Key_Return, "OK"}, std::pair{Qt::Key_Escape, "Cancel"}}) {
        SCOPED_TRACE(button);
        std::vector<std::string> ran;
        Dialog first("First", std::nullopt, nullptr, 320);
        Dialog next("Next", std::nullopt, nullptr, 320);
        for (Dialog* dialog : {&first, &next}) {
            // The lambdas capture name by value because this local goes out of scope before the
            // buttons are clicked.
            const std::string name = dialog == &first ? "first " : "next ";
            dialog->addButton("OK", Style::primary, "\r", true, Dialog::buttonSpacing,
                              [&ran, name] { ran.push_back(name + "OK"); });
            dialog->addButton("Cancel", Style::standard, "\x1b", true, Dialog::buttonSpacing,
                              [&ran, name] { ran.push_back(name + "Cancel"); });
        }
        ModalPresentation::presentAsModalDialogIn(first, &window, false);
        finishFades();

        ModalPresentation::dismissModalDialog(first);
        // No fades are finished between dismissing the first dialog and pressing the key, so the
        // first is still fading out.
        ModalPresentation::presentAsModalDialogIn(next, &window, false);
        QTest::keyClick(&field, key);
        EXPECT_EQ(ran, std::vector<std::string>{std::string("next ") + button});

        // Presents the first dialog again while its old mask may still be fading; the key must now
        // go to it.
        ModalPresentation::presentAsModalDialogIn(first, &window, false);
        QTest::keyClick(&field, key);
        EXPECT_EQ(ran, (std::vector<std::string>{std::string("next ") + button,
                                                 std::string("first ") + button}));
        finishFades();
    }
}

TEST_F(DialogPresentationTest, AButtonOfAModalWindowEndsItsLoop) {
    // With the window hidden, the dialog shows in its own window.
    window.hide();
    Dialog dialog("Alone", std::nullopt, nullptr, 320);
    bool ran = false;
    dialog.addButton("OK", Style::primary, "\r", true, Dialog::buttonSpacing, [&] { ran = true; });
    // A zero-delay timer runs only once the event loop spins, which here is inside
    // presentAsDialogInNewWindow, so the click lands on the shown first button.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(dialog.window()->windowHandle(), Qt::LeftButton, {},
                          dialog.buttons().front().button->mapTo(dialog.window(), QPoint(20, 16)));
    });
    const auto shown = dialog.presentAsDialogInNewWindow(true, false);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialog.layer().masksToBounds());
    // Accepts either no returned window or one that is no longer visible.
    EXPECT_TRUE(shown == nullptr || !shown->isVisible());
}

TEST(DialogAccessibility, ADialogIsNamedByItsTitle) {
    Dialog dialog("Install Error", std::nullopt, nullptr, 380);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&dialog);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Dialog);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Install Error");
}

TEST(DialogButtons, EachStyleNumberGivesTheInstallersStyleOfThatName) {
    namespace styles = components::button_styles;
    const std::pair<Style, components::ButtonStyle> cases[] = {
        {Style::plain, styles::plain()},       {Style::primary, styles::primary()},
        {Style::bordered, styles::bordered()}, {Style::standard, styles::standard()},
        {Style::alert, styles::alert()},       {Style::translucent, styles::translucent()},
    };
    for (const auto& [number, style] : cases) {
        SCOPED_TRACE(static_cast<int>(number));
        Dialog dialog("Styles", std::nullopt, nullptr, 320);
        dialog.addButton("Button", number, "", true, Dialog::buttonSpacing);
        const components::Button& button = *dialog.buttons().front().button;
        // Every part in every state must match the style's look, along with alpha and scale.
        for (const auto state : components::allButtonStates) {
            for (const auto part : components::allButtonParts) {
                EXPECT_EQ(button.color(part, state), style.look.color(part, state))
                    << "part " << static_cast<int>(part) << ", state " << static_cast<int>(state);
            }
            EXPECT_EQ(button.look().alpha(state), style.look.alpha(state));
            EXPECT_EQ(button.look().scale(state), style.look.scale(state));
        }
        // Font size and weight, along with the 8-point corner radius, are the same for every style
        // number.
        EXPECT_EQ(button.font().pointSizeF(), 12.0);
        EXPECT_EQ(button.font().weight(), QFont::Medium);
        EXPECT_EQ(button.cornerRadius(), 8.0);
        // A border width above zero is expected exactly when the style has a hairline border, and
        // an inner shadow layer exactly when the style defines one.
        EXPECT_EQ(button.borderWidth() > 0, style.hairlineBorder);
        EXPECT_EQ(button.innerShadowLayer() != nullptr, style.innerShadow.has_value());
    }
}
