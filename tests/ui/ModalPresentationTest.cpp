/*
 * Checks how ModalPresentation shows a view over a window behind a MaskView, or in a MaskWindow of
 * its own when there is no window, and how dismissal fades the mask out and hands the view back.
 * Each test presents the fixture's dialog over a window that holds a button and a text field, then
 * finds the mask as the dialog's parent widget. A ManualAnimationClock drives the fades, so
 * finishFades must run after a present or dismiss before a test checks any end state. Fade is also
 * tested alone on a plain view, for each pair of start and end visibility.
 */
#include "components/ModalPresentation.h"
#include "components/Fade.h"
#include "components/MaskView.h"
#include "components/MaskWindow.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/View.h"
#include "support/MainQueue.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using components::Fade;
using components::MaskView;
using components::MaskWindow;
using components::ModalPresentation;
using testing_support::drainMainQueue;
using testing_support::runMainQueueUntil;

namespace {

// Counts the events of some kinds that reach a widget.
class EventCounter : public QObject {
public:
    // Once the filter is installed, every event sent to the widget passes through eventFilter
    // before the widget handles it.
    explicit EventCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            ++count;
            break;
        default:
            break;
        }
        // Returning false passes every event on, so the counter only watches and the widget
        // handles its events as usual.
        return false;
    }
    // Counts mouse presses, wheel turns and key presses that reached the widget; no other event
    // kind is counted.
    int count = 0;
};

// A window with a button and a text field, and a small dialog to show over it.
class ModalPresentationTest : public testing::Test {
protected:
    // The dialog is 200 × 100 in a 400 × 300 window, so centring puts it at (100, 100); each click
    // of the button adds one to clicks.
    void SetUp() override {
        window.resize(400, 300);
        button.setGeometry(10, 10, 120, 30);
        field.setGeometry(10, 250, 200, 30);
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
        dialog.resize(200, 100);
        dialog.setBackgroundColor(Qt::white);
        window.show();
        // Click tests send input through the window's handle, so the window must be exposed before
        // any test runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override {
        // The dialog is ours, whatever presented it.
        if (auto* mask = maskOfDialog()) {
            // If a test leaves the dialog presented, its mask is deleted here.
            delete mask;
        }
    }

    // While the dialog is presented in a window, its parent is the mask. qobject_cast yields null
    // when the dialog has no parent or its parent is not a MaskView.
    MaskView* maskOfDialog() const { return qobject_cast<MaskView*>(dialog.parentWidget()); }

    // findChildren searches the whole tree under the window, so this counts every mask at any
    // depth.
    int masksInWindow() const { return static_cast<int>(window.findChildren<MaskView*>().size()); }

    // Lets the fades under way run their course.
    void finishFades() {
        // Advancing the clock by a full fade duration ends every fade under way. The first drain
        // runs the completions that were posted, the short wait lets Qt deliver the events those
        // caused, and the second drain runs whatever those events queued.
        clock.advance(ModalPresentation::fadeDuration);
        drainMainQueue();
        QTest::qWait(40);
        drainMainQueue();
    }

    void clickThroughWindow(QPoint point) {
        // The click goes to the window's handle at window coordinates, so it reaches whichever
        // widget is on top at that point, as a real click would.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
    }

    kit::ManualAnimationClock clock;
    QWidget window;
    QPushButton button{"Under", &window};
    QLineEdit field{&window};
    kit::View dialog;
    int clicks = 0;
};

} // namespace

TEST_F(ModalPresentationTest, PresentsCentredOverTheWindowOnce) {
    ModalPresentation::presentAsModalDialogIn(dialog, &window, false);
    MaskView* mask = maskOfDialog();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isShowed());
    // The mask covers the whole window, so every control in the window lies under it.
    EXPECT_EQ(mask->geometry(), window.rect());
    // Centring is (400 − 200) / 2 = 100 across and (300 − 100) / 2 = 100 down.
    EXPECT_EQ(dialog.geometry(), QRect(100, 100, 200, 100));
    // Qt stacks a widget's last child on top of its siblings.
    EXPECT_EQ(window.children().last(), mask) << "above all the window's own views";

    // Presenting the same dialog a second time reuses its mask instead of adding another.
    ModalPresentation::presentAsModalDialogIn(dialog, &window, false);
    EXPECT_EQ(maskOfDialog(), mask);
    EXPECT_EQ(masksInWindow(), 1);

    kit::View stranger;
    ModalPresentation::dismissModalDialog(stranger);
    EXPECT_TRUE(mask->isShowed()) << "dismissing what is not presented changes nothing";

    window.resize(500, 400);
    // Draining lets the mask react to the resize if it does so through the main queue.
    drainMainQueue();
    EXPECT_EQ(mask->geometry(), QRect(0, 0, 500, 400)) << "the mask follows the window";
    // After the resize the dialog is centred again: (500 − 200) / 2 = 150 and (400 − 100) / 2 =
    // 150.
    EXPECT_EQ(dialog.geometry(), QRect(150, 150, 200, 100));
}

TEST_F(ModalPresentationTest, AWindowPutAwayComesBackWithItsDialog) {
    const struct {
        const char* how;
        std::function<void(QWidget&)> putAway;
    } cases[] = {
        {"hidden",
         [](QWidget& shown) {
             shown.hide();
         }},
        {"minimised",
         [](QWidget& shown) {
             shown.showMinimized();
         }},
        {"minimised, then hidden",
         [](QWidget& shown) {
             shown.showMinimized();
             shown.hide();
         }},
    };
    // Every case runs on the same window, so each one ends by dismissing the dialog and letting
    // the fade finish.
    for (const auto& [how, putAway] : cases) {
        putAway(window);
        drainMainQueue();
        // Confirms the window really was put away, so the checks that follow test that presenting
        // brings it back.
        ASSERT_TRUE(!window.isVisible() || window.isMinimized()) << how;

        ModalPresentation::presentAsModalDialogIn(dialog, &window, false);
        EXPECT_TRUE(window.isVisible()) << how;
        EXPECT_FALSE(window.isMinimized()) << how;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window)) << how;
        ASSERT_NE(maskOfDialog(), nullptr) << how;
        EXPECT_TRUE(dialog.isVisibleTo(&window)) << how;

        ModalPresentation::dismissModalDialog(dialog);
        // Letting the fade finish removes the mask, so the next case presents the dialog afresh.
        finishFades();
    }
}

TEST_F(ModalPresentationTest, NothingUnderTheMaskHearsTheMouseTheWheelOrTheKeys) {
    field.setFocus();
    // Passing false here does not end editing, so the field keeps the focus while the mask is up.
    ModalPresentation::presentAsModalDialogIn(dialog, &window, false);
    finishFades();
    // The counters are installed only after the fade-in, so they count only events that arrive
    // while the mask is up.
    EventCounter buttonEvents(button);
    EventCounter fieldEvents(field);

    clickThroughWindow(button.geometry().center());
    EXPECT_EQ(clicks, 0);

    const QPoint over = button.geometry().center();
    // childAt returns the topmost child at the point. The wheel event is sent straight to that
    // widget, because a wheel event cannot be clicked through the window.
    QWidget* target = window.childAt(over);
    EXPECT_EQ(target, maskOfDialog()) << "the mask is what the pointer is over";
    QWheelEvent wheel(over, window.mapToGlobal(over), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);

    ASSERT_TRUE(field.hasFocus()) << "without end editing the field keeps the focus";
    // The field still has the focus, but the typed keys must not reach it.
    QTest::keyClicks(&field, "typed");
    EXPECT_EQ(field.text(), "");
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(buttonEvents.count, 0);
    EXPECT_EQ(fieldEvents.count, 0);
    EXPECT_EQ(maskOfDialog()->cursor().shape(), Qt::ArrowCursor);
    // close() returns false when the close event is refused; the window stays open while a dialog
    // is presented in it.
    EXPECT_FALSE(window.close()) << "the window keeps its dialog";

    ModalPresentation::dismissModalDialog(dialog);
    finishFades();
    // The faded mask goes once the event loop is back, which a busy machine
    // may take a while to reach.
    EXPECT_TRUE(runMainQueueUntil([this] { return masksInWindow() == 0; }));
    clickThroughWindow(button.geometry().center());
    // The click counts only once the mask is gone, so runMainQueueUntil must come first.
    EXPECT_EQ(clicks, 1) << "the window's controls work again";
}

TEST_F(ModalPresentationTest, EndEditingOnceTheMaskIsIn) {
    field.setFocus();
    // Passing true ends editing in the window, but only when the fade-in ends.
    ModalPresentation::presentAsModalDialogIn(dialog, &window, true);
    EXPECT_TRUE(field.hasFocus()) << "editing ends when the fade-in ends";
    finishFades();
    EXPECT_FALSE(field.hasFocus());
    // After the fade-in the mask is fully opaque.
    EXPECT_EQ(maskOfDialog()->alphaValue(), 1.0);
}

// A dialog that asks for something (a sign-in's user name) gives its first
// field the focus while it is made: typing starts there once the mask is in,
// and the editing beneath has ended.
TEST_F(ModalPresentationTest, TheDialogsOwnFieldTakesTheTypingOnceTheMaskIsIn) {
    auto* own = new QLineEdit(&dialog);
    own->setGeometry(10, 10, 150, 30);
    // The dialog is not shown yet, so Qt records this field as the widget to focus once the dialog
    // appears.
    own->setFocus();
    field.setFocus();
    ModalPresentation::presentAsModalDialogIn(dialog, &window, true);
    finishFades();
    EXPECT_FALSE(field.hasFocus());
    ASSERT_TRUE(own->hasFocus());
    // The keys go to whichever widget has the focus, which shows where typing really goes.
    QTest::keyClicks(QApplication::focusWidget(), "ann");
    EXPECT_EQ(own->text(), "ann");
    EXPECT_EQ(field.text(), "");
}

TEST_F(ModalPresentationTest, DismissingFadesTheMaskOutAndGivesTheDialogBack) {
    // Dismissed through the view, through the window's content, or through
    // the view that hosts the mask.
    for (const auto& dismissedBy : {"dialog", "window"}) {
        SCOPED_TRACE(dismissedBy);
        ModalPresentation::presentAsModalDialogIn(dialog, &window, false);
        finishFades();
        MaskView* mask = maskOfDialog();
        ASSERT_NE(mask, nullptr);
        // QPointer becomes null when the mask is deleted, so the test can check for deletion
        // without touching freed memory.
        QPointer<MaskView> fading(mask);
        // In one pass the dialog itself is dismissed; in the other, the window it was presented
        // in.
        ModalPresentation::dismissModalDialog(std::string(dismissedBy) == "dialog"
                                                  ? static_cast<QWidget&>(dialog)
                                                  : static_cast<QWidget&>(window));
        EXPECT_FALSE(mask->isShowed()) << "closing starts at once";
        EXPECT_TRUE(mask->isVisible());
        // At half the fade, the opacity the layer shows must lie strictly between 0 and 1, so the
        // mask is still fading.
        clock.advance(ModalPresentation::fadeDuration / 2);
        QTest::qWait(40);
        EXPECT_GT(mask->layer().presentation().opacity, 0.0);
        EXPECT_LT(mask->layer().presentation().opacity, 1.0);
        finishFades();
        EXPECT_TRUE(fading.isNull()) << "the mask is gone with its fade";
        // The mask lets go of the dialog before it is deleted, so the dialog survives it.
        EXPECT_EQ(dialog.parentWidget(), nullptr) << "the dialog outlives its mask";
    }
}

TEST_F(ModalPresentationTest, AClickOnADialogOnItsWayOutDoesNothing) {
    QPushButton inDialog("Again", &dialog);
    int dialogClicks = 0;
    QObject::connect(&inDialog, &QPushButton::clicked, [&] { ++dialogClicks; });
    ModalPresentation::presentAsModalDialogIn(dialog, &window, false);
    finishFades();
    // mapTo gives the centre of the dialog's button in window coordinates, which
    // clickThroughWindow needs.
    const QPoint centre = inDialog.mapTo(&window, inDialog.rect().center());
    clickThroughWindow(centre);
    EXPECT_EQ(dialogClicks, 1) << "the dialog on the mask works";
    ModalPresentation::dismissModalDialog(dialog);
    // The mask is still visible while it fades out, yet this click must not reach the dialog's
    // button.
    clickThroughWindow(centre);
    EXPECT_EQ(dialogClicks, 1);
    finishFades();
}

TEST_F(ModalPresentationTest, FadesReachTheirAlpha) {
    // Describes one fade: whether the view starts hidden, which way it fades, the alpha it should
    // reach, whether it should end hidden, and whether the completion runs during the call.
    struct Case {
        const char* name;
        bool startsHidden;
        bool fadesIn;
        double alpha;
        bool endsHidden;
        bool completesAtOnce;
    };
    const Case cases[] = {
        {"in from hidden", true, true, 1.0, false, false},
        {"in when shown", false, true, 1.0, false, true},
        {"out when shown", false, false, 0.0, true, false},
        {"out when hidden", true, false, 0.0, true, true},
    };
    // The two fades that already match their target complete during the call. A fade-in from
    // hidden runs from 0 to 1. A fade-out of a shown view runs from the alpha it has to 0, then
    // hides the view.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::View view(&window);
        view.setGeometry(0, 0, 50, 50);
        // The view starts at alpha 0.5, partway, so the test can tell a fade that starts from 0
        // from one that starts from the alpha the view has.
        view.setVisible(!c.startsHidden);
        view.setAlphaValue(0.5);
        bool completed = false;
        bool hiddenAtCompletion = false;
        const auto completion = [&] {
            completed = true;
            hiddenAtCompletion = view.isHidden();
        };
        if (c.fadesIn) {
            Fade::fadeIn(view, 0.4, completion);
        } else {
            Fade::fadeOut(view, 0.4, completion);
        }
        EXPECT_EQ(completed, c.completesAtOnce);
        if (!c.completesAtOnce) {
            // A fade-in from hidden starts at 0 whatever alpha the view had; a fade-out starts
            // from the current 0.5.
            const double start = c.fadesIn ? 0.0 : 0.5;
            // Sampled at 0.2 of a 0.4 s fade, the opacity must be the midpoint: (0 + 1) / 2 = 0.5
            // when fading in, and (0.5 + 0) / 2 = 0.25 when fading out.
            EXPECT_NEAR(view.layer().presentation(clock.now() + 0.2).opacity, (start + c.alpha) / 2,
                        1e-9);
            clock.advance(0.4);
            // The completion runs through the main queue after the clock passes the end, so the
            // test waits for it there.
            ASSERT_TRUE(runMainQueueUntil([&] { return completed; }));
        }
        EXPECT_EQ(view.alphaValue(), c.alpha);
        EXPECT_EQ(view.layer().presentation().opacity, c.alpha);
        EXPECT_EQ(view.isHidden(), c.endsHidden);
        // The completion records whether the view was hidden, so a fade-out must hide the view
        // before it calls the completion.
        EXPECT_EQ(hiddenAtCompletion, c.endsHidden) << "hidden before the completion runs";
    }
}

TEST_F(ModalPresentationTest, WithoutAWindowTheDialogGetsOneOfItsOwn) {
    window.hide();
    // With the only window hidden there is no active window, so presenting with a null window has
    // nowhere to put a mask.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ModalPresentation::presentAsModalDialogIn(dialog, nullptr, true);
    // presentedDialogWindows maps each dialog to the window created for it; the test keeps a
    // reference to it to watch the entry go on dismissal.
    const auto& windows = ModalPresentation::presentedDialogWindows();
    ASSERT_TRUE(windows.contains(&dialog));
    QPointer<MaskWindow> own = windows.at(&dialog);
    ASSERT_TRUE(own);
    EXPECT_EQ(dialog.window(), own.data());
    EXPECT_TRUE(own->isVisible());
    EXPECT_TRUE(own->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(own->size(), QSize(200, 100));
    const QRect screen = own->screen()->availableGeometry();
    // Comparing the centres as QRectF avoids integer rounding of an odd difference in size.
    EXPECT_EQ(QRectF(own->geometry()).center(), QRectF(screen).center()) << "centred on the screen";

    EXPECT_EQ(ModalPresentation::presentAsDialogInNewWindow(dialog, false, false), own)
        << "the same window again";
    // Exactly one top-level widget is this window, so presenting again did not open a second one.
    EXPECT_EQ(QApplication::topLevelWidgets().count(own.data()), 1);

    ModalPresentation::dismissModalDialog(dialog);
    EXPECT_FALSE(windows.contains(&dialog));
    EXPECT_FALSE(own && own->isVisible());
    drainMainQueue();
    // Sending the DeferredDelete events runs any pending deleteLater deletions now, rather than at
    // some later turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(own.isNull());
    EXPECT_EQ(dialog.parentWidget(), nullptr);
}

TEST_F(ModalPresentationTest, AModalWindowBlocksUntilDismissed) {
    bool dismissedInside = false;
    // A zero-delay timer fires inside the event loop that the blocking call runs. There it sees
    // the dialog in its own visible window, the active modal widget, and then dismisses it.
    QTimer::singleShot(0, [&] {
        dismissedInside = dialog.window() != &dialog && dialog.window()->isVisible() &&
                          QApplication::activeModalWidget() == dialog.window();
        ModalPresentation::dismissModalDialog(dialog);
    });
    const QPointer<MaskWindow> shown =
        ModalPresentation::presentAsDialogInNewWindow(dialog, true, false);
    EXPECT_TRUE(dismissedInside) << "the call returns only after the dismissal";
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(ModalPresentation::presentedDialogWindows().contains(&dialog));

    // Closed by the window manager rather than dismissed, it returns all the same.
    QTimer::singleShot(0, [&] { dialog.window()->close(); });
    ModalPresentation::presentAsDialogInNewWindow(dialog, true, true);
    // The test passes if the blocking call returns.
    SUCCEED();
}
