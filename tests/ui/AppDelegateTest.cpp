/*
 * Tests how the installer's application delegate handles quit requests, putting its window away
 * and bringing it back, and the main menu built around it, by running Qt's event loop with steps
 * spaced in time. AnsweringDelegate counts how often the quit question is asked and gives whatever
 * reply the test has set. runLoop runs the given steps 20 ms apart, then leaves the loop with
 * stillRunning, so an exit status of 0 shows that the application ended itself. findItem finds
 * menu items by their English titles, and the localization tests read the bundle's German tables.
 * The tests share one application; the termination handler is cleared by the test that sets it.
 */
#include "app/AppDelegate.h"
#include "app/InstallerWindow.h"
#include "app/MainMenu.h"
#include "components/MenuLocalization.h"
#include "kit/Termination.h"
#include "support/StringTables.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The answer the quit confirmation will give, set by each test.
class AnsweringDelegate : public AppDelegate {
public:
    // Cancel by default, so a quit request the test does not expect leaves the application
    // running.
    TerminateReply answer = TerminateReply::terminateCancel;
    int questions = 0;

    // Each call counts as one question, whatever the reply.
    TerminateReply applicationShouldTerminate() override {
        ++questions;
        return answer;
    }
};

// What the application's own exit code means in these tests: the loop was left
// only by the test's own deadline, so nothing ended the application.
constexpr int stillRunning = 7;

// Runs the event loop, performing the steps one after another, and then leaves it
// with stillRunning unless something else ended it first. Returns exec()'s result.
int runLoop(std::vector<std::function<void()>> steps) {
    QObject scope; // cancels whatever has not run when the loop is left early
    // Steps fire at 20, 40, 60 ms and so on. The deadline falls 200 ms after the last step: 260 ms
    // for three steps.
    int delay = 0;
    for (auto& step : steps) {
        QTimer::singleShot(delay += 20, &scope, step);
    }
    QTimer::singleShot(delay + 200, &scope, [] { QCoreApplication::exit(stillRunning); });
    // Returns stillRunning when the deadline ended the loop, or the code the application exited
    // with, 0 when it quit on its own.
    return QApplication::exec();
}

// Searches the items of every menu in the bar by exact text and returns nullptr when none matches.
// Each action in the bar is expected to carry a menu.
QAction* findItem(QMenuBar& bar, const QString& title) {
    for (QAction* menu : bar.actions()) {
        for (QAction* item : menu->menu()->actions()) {
            if (item->text() == title) {
                return item;
            }
        }
    }
    return nullptr;
}

std::filesystem::path resources() {
    return TAVO_BUNDLE_RESOURCES;
}

// The installer's bundle with its compiled translations, read as a German user.
const support::StringTables& germanTables() {
    // Loaded once and shared by both localization tests. The bundle is found two levels above the
    // resources path compiled into the tests.
    static const support::StringTables tables(kit::Bundle(resources().parent_path().parent_path()),
                                              {"de-DE"});
    return tables;
}

} // namespace

// The menu item, the delegate's own terminate, and the platform's quit each ask the question once.
// Each is cancelled, so the loop runs to its deadline.
TEST(AppDelegateQuit, EveryQuitRequestIsAskedAndCancelKeepsTheApplication) {
    AnsweringDelegate delegate;
    InstallerWindow window;
    QMenuBar* menu = buildMainMenu(window, delegate);
    QAction* quitItem = findItem(*menu, "Quit Tavo Installer");
    ASSERT_NE(quitItem, nullptr);

    const int status = runLoop({
        [&] { quitItem->trigger(); },
        [&] { delegate.terminate(); },
        // The platform's own request, as the session or the desktop sends it.
        [&] { QCoreApplication::quit(); },
    });
    EXPECT_EQ(status, stillRunning);
    EXPECT_EQ(delegate.questions, 3);
}

TEST(AppDelegateQuit, ALaterAnswerWaitsForItsReply) {
    AnsweringDelegate delegate;
    delegate.answer = AppDelegate::TerminateReply::terminateLater;
    // Only one question while a later answer is pending. The false reply keeps the application,
    // and the stray true after it is ignored, so the loop reaches its deadline.
    const int status = runLoop({
        [&] { delegate.terminate(); },
        // Asked once: a second request while the answer is open changes nothing.
        [&] { delegate.terminate(); },
        [&] { delegate.replyToApplicationShouldTerminate(false); },
        // A reply nobody waits for changes nothing either.
        [&] { delegate.replyToApplicationShouldTerminate(true); },
    });
    EXPECT_EQ(status, stillRunning);
    EXPECT_EQ(delegate.questions, 1);

    // A new request asks again (two questions in all), and this time the true reply ends the loop
    // with 0.
    const int ended = runLoop({
        [&] { delegate.terminate(); },
        [&] { delegate.replyToApplicationShouldTerminate(true); },
    });
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(delegate.questions, 2);
}

TEST(AppDelegateQuit, TerminateNowTakesTheWindowsAwayAndEndsTheLoopOnce) {
    AnsweringDelegate delegate;
    delegate.answer = AppDelegate::TerminateReply::terminateNow;
    InstallerWindow window;
    delegate.setWindow(&window);
    window.show();
    // A second top-level widget, not known to the delegate, which must disappear as well.
    QWidget dialog;
    dialog.show();
    const int status = runLoop({[&] {
        delegate.terminate();
    }});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(delegate.questions, 1);
    // Gone before the closing events are sent, not frozen on screen meanwhile.
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(AppDelegateWindow, WhereTheDesktopKeepsItClosingHidesTheWindowAndReopenBringsItBack) {
    QApplication::setQuitOnLastWindowClosed(false); // as the installer runs
    AnsweringDelegate delegate;
    InstallerWindow window;
    window.setClosing(InstallerWindow::Closing::hides);
    QMenuBar* menu = buildMainMenu(window, delegate);
    delegate.setWindow(&window);
    window.show();
    // Counted before the cases, so that bringing the window back is shown to reuse it rather than
    // open a new one.
    const auto windowsBefore = QApplication::topLevelWidgets().size();

    struct Case {
        const char* how;
        std::function<void()> putAway;
        std::function<void()> bringBack;
    };
    const Case cases[] = {
        {"close button, relaunch", [&] { window.close(); },
         [&] {
             // The relaunch brings back the existing window and is expected to return false.
             EXPECT_FALSE(delegate.applicationShouldOpenUntitledFile());
         }},
        {"Close item, Bring All to Front", [&] { findItem(*menu, "Close")->trigger(); },
         [&] {
             findItem(*menu, "Bring All to Front")->trigger();
         }},
        {"Hide item, relaunch", [&] { findItem(*menu, "Hide Tavo Installer")->trigger(); },
         [&] {
             delegate.applicationShouldOpenUntitledFile();
         }},
        {"Minimize item, openWindow", [&] { findItem(*menu, "Minimize")->trigger(); },
         [&] {
             delegate.openWindow();
         }},
    };
    // Each case runs its own loop: put away at 20 ms, checked at 40 ms, brought back at 60 ms. The
    // deadline is then expected to end the loop.
    for (const auto& [how, putAway, bringBack] : cases) {
        bool awayAfterPutAway = false;
        const int status = runLoop({
            putAway,
            [&] { awayAfterPutAway = !window.isVisible() || window.isMinimized(); },
            bringBack,
        });
        EXPECT_EQ(status, stillRunning) << how;
        EXPECT_TRUE(awayAfterPutAway) << how;
        EXPECT_TRUE(window.isVisible()) << how;
        EXPECT_FALSE(window.isMinimized()) << how;
        EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore) << how;
    }
    // None of these ways of putting the window away counts as a quit request.
    EXPECT_EQ(delegate.questions, 0);
}

TEST(AppDelegateWindow, ElsewhereClosingTheWindowIsAQuitRequestAndHideMinimises) {
    QApplication::setQuitOnLastWindowClosed(false); // as the installer runs
    AnsweringDelegate delegate;
    // Routes the platform's termination to the delegate. It is cleared at the end, since it
    // captures this test's local delegate by reference.
    kit::setTerminationHandler([&delegate] { delegate.terminate(); });
    InstallerWindow window;
    ASSERT_EQ(window.closing(), InstallerWindow::Closing::quits) << "this desktop's way";
    QMenuBar* menu = buildMainMenu(window, delegate);
    delegate.setWindow(&window);
    window.show();

    // Refused: the window stays where it is, and nothing is left unreachable.
    const struct {
        const char* how;
        std::function<void()> close;
    } closings[] = {
        {"close button",
         [&] {
             window.close();
         }},
        {"Close item",
         [&] {
             findItem(*menu, "Close")->trigger();
         }},
    };
    // Each refused closing asks exactly once and leaves the window shown.
    for (const auto& [how, close] : closings) {
        const int before = delegate.questions;
        EXPECT_EQ(runLoop({close}), stillRunning) << how;
        EXPECT_EQ(delegate.questions, before + 1) << how;
        EXPECT_TRUE(window.isVisible()) << how;
    }

    bool minimised = false;
    // Here Hide minimises: the window stays visible but minimised until openWindow restores it.
    EXPECT_EQ(runLoop({[&] { findItem(*menu, "Hide Tavo Installer")->trigger(); },
                       [&] { minimised = window.isVisible() && window.isMinimized(); },
                       [&] {
                           delegate.openWindow();
                       }}),
              stillRunning);
    EXPECT_TRUE(minimised);
    EXPECT_FALSE(window.isMinimized());

    // Granted: the application ends.
    delegate.answer = AppDelegate::TerminateReply::terminateNow;
    EXPECT_EQ(runLoop({[&] {
                  window.close();
              }}),
              0);
    // Cleared before the delegate it refers to goes out of scope, so later tests are not routed to
    // it.
    kit::setTerminationHandler({});
}

TEST(AppDelegateWindow, ReopenWithoutAWindowDoesNothing) {
    AnsweringDelegate delegate;
    // With no window set, reopening has nothing to show and reports false. openWindow is expected
    // to do nothing.
    EXPECT_FALSE(delegate.applicationShouldOpenUntitledFile());
    delegate.openWindow();
}

TEST(MainMenu, EditItemsWorkOnTheFocusedTextField) {
    AnsweringDelegate delegate;
    InstallerWindow window;
    QMenuBar* menu = buildMainMenu(window, delegate);
    auto* field = new QLineEdit("9100012345", window.centralWidget());
    window.show();
    window.activateWindow();
    field->setFocus();
    QApplication::processEvents();
    // The Edit items act on the widget that has focus, so the test first confirms that the field
    // has it.
    ASSERT_EQ(QApplication::focusWidget(), field);

    findItem(*menu, "Select All")->trigger();
    findItem(*menu, "Cut")->trigger();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "9100012345");
    findItem(*menu, "Paste")->trigger();
    findItem(*menu, "Paste")->trigger();
    // Two pastes of the cut text, one after the other. Undo then takes back only the last of them.
    EXPECT_EQ(field->text(), "91000123459100012345");
    findItem(*menu, "Undo")->trigger();
    EXPECT_EQ(field->text(), "9100012345");
    findItem(*menu, "Select All")->trigger();
    findItem(*menu, "Delete")->trigger();
    EXPECT_EQ(field->text(), "");
}

TEST(MainMenu, AboutShowsOneBoxHoweverOftenItIsChosen) {
    AnsweringDelegate delegate;
    InstallerWindow window;
    QMenuBar* menu = buildMainMenu(window, delegate);
    delegate.setWindow(&window);
    window.show();
    const auto aboutBoxes = [] {
        int count = 0;
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            // Counts visible message boxes among the top-level widgets.
            count += qobject_cast<QMessageBox*>(shown) != nullptr && shown->isVisible() ? 1 : 0;
        }
        return count;
    };
    QAction* about = findItem(*menu, "About Tavo Installer");
    ASSERT_NE(about, nullptr);
    for (int click = 0; click < 3; ++click) {
        about->trigger();
    }
    EXPECT_EQ(aboutBoxes(), 1);
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            box->close();
        }
    }
    // Deferred deletions are flushed without running the event loop, so a box deleted on close is
    // gone before About is chosen again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    about->trigger();
    EXPECT_EQ(aboutBoxes(), 1) << "a new box once the last one is closed";
}

// Translates menu titles and item texts at every depth, with titles chosen from the table. A text
// the table lacks is left as it is, and a separator stays without text.
TEST(MenuLocalization, TranslatesEveryTitleOfATreeOnce) {
    QMenu top("Edit");
    QMenu* middle = top.addMenu("Window");
    middle->addAction("Copy");
    QMenu* bottom = middle->addMenu("Select All");
    bottom->addAction("Paste");
    bottom->addAction("Not in the table");
    bottom->addSeparator();
    top.addAction("Close");

    components::localizeStringsWithTableName(top, std::nullopt, germanTables());
    EXPECT_EQ(top.title(), "Bearbeiten");
    EXPECT_EQ(middle->title(), "Fenster");
    EXPECT_EQ(middle->actions()[0]->text(), "Kopieren");
    EXPECT_EQ(bottom->title(), "Alles auswählen");
    EXPECT_EQ(bottom->actions()[0]->text(), "Einsetzen");
    EXPECT_EQ(bottom->actions()[1]->text(), "Not in the table");
    EXPECT_TRUE(bottom->actions()[2]->text().isEmpty());
    EXPECT_EQ(top.actions()[1]->text(), "Schließen");
}

// Collects the bar's titles and each menu's items in order, leaving out separators, and compares
// them with the German text expected.
TEST(MenuLocalization, TheMainMenuReadsGermanForAGermanUser) {
    AnsweringDelegate delegate;
    InstallerWindow window;
    QMenuBar* menu = buildMainMenu(window, delegate);
    components::localizeStringsWithTableName(*menu, std::nullopt, germanTables());

    QStringList titles;
    for (QAction* top : menu->actions()) {
        titles << top->text();
        for (QAction* item : top->menu()->actions()) {
            if (!item->isSeparator()) {
                titles << item->text();
            }
        }
    }
    EXPECT_EQ(titles.join(" | "),
              "Tavo Installer | Über Tavo Installer | Tavo Installer ausblenden | "
              "Tavo Installer beenden | Bearbeiten | Widerrufen | Wiederholen | Ausschneiden | "
              "Kopieren | Einsetzen | Löschen | Alles auswählen | Fenster | Minimieren | "
              "Schließen | Alle nach vorne bringen");
}
