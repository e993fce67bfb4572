/*
 * Checks that AppDelegate asks before quitting only while the Installer is downloading or
 * installing, and that it asks in a Dialog over the window. The fixture links a real Installer to
 * scripted downloads and fake file steps, whose gate can hold the installing stage. The engine's
 * own quit request goes back to the delegate and is counted. Tests move the engine on by finishing
 * or failing the last scripted download task, then wait on the main queue for the state before
 * asking the delegate.
 */
#include "app/AppDelegate.h"
#include "components/Button.h"
#include "components/Dialog.h"
#include "components/MiddleAlignedTextField.h"
#include "engine/AttemptPolicy.h"
#include "engine/Installer.h"
#include "support/EngineFakes.h"
#include "support/MainQueue.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using engine::Installer;
using engine::InstallerState;
using Kind = engine::InstallerState::Kind;
using Reply = AppDelegate::TerminateReply;
using testing_support::runMainQueueUntil;

namespace {

// A real engine on scripted downloads and file steps, the delegate that asks
// before quitting, and a window to ask in.
class QuitConfirmationTest : public testing::Test {
protected:
    void SetUp() override {
        root = testing_support::makeTemporaryFolder("quit");
        steps->applications = root / "Applications";
        std::filesystem::create_directories(steps->applications);
        where = engine::InstallerLocations::make(root / "work", "primary.test", "alternative.test",
                                                 false);
        // The locations are reached through a lambda, so the dependencies read the fixture's where
        // at each call.
        auto dependencies =
            testing_support::scriptedDependencies([this] { return where; }, downloads, steps);
        // As in the application: the engine's own quit request is a quit request.
        dependencies.terminateApplication = [this] {
            // The count lets a test see that the engine itself asked to quit.
            ++engineQuitRequests;
            delegate.terminate();
        };
        installer = std::make_shared<Installer>(std::move(dependencies));
        delegate.setInstaller(installer.get());
        window.resize(560, 400);
        window.show();
        delegate.setWindow(&window);
    }

    void TearDown() override {
        // Opening the gate lets a held install finish, so no test leaves the engine in the
        // installing state.
        steps->openGate();
        runMainQueueUntil([this] { return !installing(); });
    }

    bool installing() const {
        const auto state = installer->state();
        return state && state->kind() == Kind::installing;
    }
    bool inState(Kind kind) const {
        const auto state = installer->state();
        return state && state->kind() == kind;
    }
    // The delegate may not have made its dialog yet, so the check tests for null first.
    bool dialogShown() const { return delegate.dialog() && delegate.dialog()->isVisible(); }

    void startDownloading() {
        installer->start(engine::AttemptPolicy::attempt(1));
        // Reporting progress on the newest download task moves the engine into downloading.
        downloads->tasks.back()->progress(0.3);
        ASSERT_TRUE(runMainQueueUntil([this] { return inState(Kind::downloading); }));
    }
    // Unpacking begins and stays there until the test lets it go.
    void startInstalling() {
        // The gate is closed before the start, so unpacking blocks once the archive arrives.
        steps->closeGate();
        installer->start(engine::AttemptPolicy::attempt(1));
        downloads->tasks.back()->succeed("archive");
        ASSERT_TRUE(runMainQueueUntil([this] { return installing(); }));
    }

    // Clicks the dialog's button with this title as a person would.
    void click(const QString& title) {
        components::Button* button = nullptr;
        // The last button with the title wins if two buttons share it; a null result fails the
        // test.
        for (const auto& entry : delegate.dialog()->buttons()) {
            if (entry.button->title() == title) {
                button = entry.button;
            }
        }
        ASSERT_NE(button, nullptr) << title.toStdString();
        // The dialog takes clicks once it has faded in.
        QTest::qWait(400);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    std::filesystem::path root;
    engine::InstallerLocations where;
    std::shared_ptr<testing_support::ScriptedDownloads> downloads =
        std::make_shared<testing_support::ScriptedDownloads>();
    std::shared_ptr<testing_support::FakeSteps> steps =
        std::make_shared<testing_support::FakeSteps>();
    std::shared_ptr<Installer> installer;
    int engineQuitRequests = 0;
    AppDelegate delegate;
    QWidget window;
};

} // namespace

TEST_F(QuitConfirmationTest, OutsideTheWorkAQuitRequestEndsAtOnce) {
    // No state yet.
    EXPECT_EQ(delegate.applicationShouldTerminate(), Reply::terminateNow);

    const struct {
        const char* name;
        std::function<void()> reach;
        Kind kind;
    } cases[] = {
        {"failed",
         [this] {
             installer->start(engine::AttemptPolicy::attempt(1));
             // The download fails with no resume data.
             downloads->tasks.back()->fail("reset", std::nullopt);
         },
         Kind::failed},
        {"paused",
         [this] {
             installer->start(engine::AttemptPolicy::attempt(1));
             installer->pause([] {});
         },
         Kind::paused},
        {"pending",
         [this] {
             // moveOutcomes scripts what the fake move step reports, which picks pending or
             // installed.
             steps->moveOutcomes = {engine::MoveOutcome::Kind::pending};
             installer->start(engine::AttemptPolicy::attempt(1));
             downloads->tasks.back()->succeed("archive");
         },
         Kind::pending},
        {"installed",
         [this] {
             steps->moveOutcomes = {engine::MoveOutcome::Kind::installed};
             std::filesystem::remove_all(steps->applications / "Tavo.app");
             installer->start(engine::AttemptPolicy::attempt(1));
             downloads->tasks.back()->succeed("archive");
         },
         Kind::installed},
    };
    // The cases run in order on one installer, and each start begins a new attempt.
    for (const auto& c : cases) {
        c.reach();
        ASSERT_TRUE(runMainQueueUntil([&] { return inState(c.kind); })) << c.name;
        EXPECT_EQ(delegate.applicationShouldTerminate(), Reply::terminateNow) << c.name;
        EXPECT_FALSE(dialogShown()) << c.name;
    }
}

TEST_F(QuitConfirmationTest, DuringADownloadTheUserIsAskedAndCanGoOn) {
    startDownloading();
    // terminateCancel refuses the quit for now; the dialog is shown through the main queue
    // afterwards.
    EXPECT_EQ(delegate.applicationShouldTerminate(), Reply::terminateCancel);
    ASSERT_TRUE(runMainQueueUntil([this] { return dialogShown(); }));
    auto* dialog = delegate.dialog();
    EXPECT_EQ(dialog->titleLabel().text(), "Warning");
    ASSERT_EQ(dialog->labels().size(), 1u);
    EXPECT_EQ(dialog->labels()[0]->text(),
              "Tavo is still installing. Are you sure you want to exit?");

    // A second request while it shows asks with the same dialog, shown once.
    EXPECT_EQ(delegate.applicationShouldTerminate(), Reply::terminateCancel);
    EXPECT_EQ(delegate.dialog(), dialog);

    click("Continue Installing");
    ASSERT_TRUE(runMainQueueUntil([&] { return !dialog->isVisible(); }));
    EXPECT_TRUE(inState(Kind::downloading));
    // The download task still has its completion, so continuing did not cancel it.
    EXPECT_FALSE(downloads->tasks.back()->completion == nullptr);

    // Asked again later: the same dialog comes back.
    EXPECT_EQ(delegate.applicationShouldTerminate(), Reply::terminateCancel);
    ASSERT_TRUE(runMainQueueUntil([this] { return dialogShown(); }));
    EXPECT_EQ(delegate.dialog(), dialog);
}

TEST_F(QuitConfirmationTest, AQuestionForAWindowPutAwayBringsTheWindowBack) {
    startDownloading();
    const struct {
        const char* how;
        std::function<void()> putAway;
    } cases[] = {
        {"hidden",
         [this] {
             window.hide();
         }},
        {"minimised",
         [this] {
             window.showMinimized();
         }},
    };
    for (const auto& [how, putAway] : cases) {
        putAway();
        // A signal, as the session sends it, with nobody looking.
        delegate.terminate();
        // Answering a quit request while the window is hidden or minimised must bring the window
        // back before the question is shown.
        ASSERT_TRUE(runMainQueueUntil([this] { return dialogShown(); })) << how;
        EXPECT_TRUE(window.isVisible()) << how;
        EXPECT_FALSE(window.isMinimized()) << how;
        click("Continue Installing");
        ASSERT_TRUE(runMainQueueUntil([this] { return !delegate.dialog()->isVisible(); })) << how;
    }
}

TEST_F(QuitConfirmationTest, ExitDuringADownloadKeepsWhatArrivedAndQuits) {
    startDownloading();
    // The scripted task hands over these bytes when it is cancelled; they must end up saved at
    // resumeDataURL.
    downloads->tasks.back()->resumeDataOnCancel = kit::ResumeData{'h', 'a', 'l', 'f'};
    // The quit request and the click are timed to run inside the event loop that exec starts
    // below; the click itself waits 400 ms for the fade-in.
    QTimer::singleShot(0, [this] { delegate.terminate(); });
    QTimer::singleShot(100, [this] {
        ASSERT_TRUE(dialogShown());
        click("Exit");
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); }); // a hang ends the test
    // A normal quit makes exec return 0; the 99 from the hang timer would fail this check.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(inState(Kind::paused));
    EXPECT_TRUE(std::filesystem::exists(where.resumeDataURL));
}

TEST_F(QuitConfirmationTest, WhileInstallingExitAsksAgainUntilTheWorkIsDone) {
    startInstalling();
    EXPECT_EQ(delegate.applicationShouldTerminate(), Reply::terminateCancel);
    ASSERT_TRUE(runMainQueueUntil([this] { return dialogShown(); }));
    auto* dialog = delegate.dialog();

    // While installing, the engine cannot pause, so Exit leads to a request from the engine to
    // quit.
    click("Exit");
    // The engine was asked to pause, could not while installing, and passed the
    // quit request back: the same question stands once the closing fade is over.
    ASSERT_TRUE(runMainQueueUntil([this] { return engineQuitRequests == 1; }));
    // The wait covers the closing fade, after which the same dialog must be showing again.
    QTest::qWait(600);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(delegate.dialog(), dialog);
    EXPECT_TRUE(installing());

    steps->openGate();
    ASSERT_TRUE(runMainQueueUntil([this] { return inState(Kind::installed); }));
    // Once the install is done, a quit request goes through at once.
    EXPECT_EQ(delegate.applicationShouldTerminate(), Reply::terminateNow);
}
