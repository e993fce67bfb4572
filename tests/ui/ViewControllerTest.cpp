/*
 * Drives the installer window through ScriptedWindow, which opens the ViewController with fake
 * engine steps, scripted downloads, a manual clock's scheduler and a callback that records tracked
 * events. Each test moves the installer through its states by clicking, typing, finishing or
 * failing fake downloads, then waits on the main queue with waitFor and runMainQueueUntil and
 * checks frames, texts, dialogs, focus order, logged lines, opened links and the bundle's channel
 * attribute. Retry delays are stepped with the manual clock, while fades and countdowns take real
 * time through settle. Screenshots of each phase are written to TAVO_GALLERY_DIR.
 */
#include "app/ViewController.h"
#include "app/AppDelegate.h"
#include "app/InstallerWindow.h"
#include "app/PolicyLabel.h"
#include "components/Appearance.h"
#include "components/AssetImage.h"
#include "components/Button.h"
#include "components/Dialog.h"
#include "components/ImageView.h"
#include "components/MaskView.h"
#include "components/MiddleAlignedTextField.h"
#include "components/ProgressBar.h"
#include "components/ShimmeringLabel.h"
#include "engine/AttemptPolicy.h"
#include "engine/Installer.h"
#include "kit/ExtendedAttributes.h"
#include "kit/Termination.h"
#include "kit/ui/TextBounds.h"
#include "support/BuildSettings.h"
#include "support/ChannelIdentifier.h"
#include "support/EngineFakes.h"
#include "support/Environment.h"
#include "support/LogCapture.h"
#include "support/MainQueue.h"
#include "support/ManualClock.h"
#include "support/OpenedLinks.h"
#include "support/Palette.h"
#include "support/ScriptedWindow.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <regex>

using components::Dialog;
using engine::Installer;
using engine::InstallerState;
using engine::MoveOutcome;
using testing_support::FakeSteps;
using testing_support::OpenedLinks;
using testing_support::runMainQueueUntil;
using testing_support::ScriptedDownloads;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Event = ViewController::Event;
using Key = analytics::DataTracker::ParameterKey;

namespace {

// One second of the window's delays in these tests.
constexpr std::chrono::milliseconds testSecond(150);

// A tracked event with its parameters turned into strings; the defaulted == lets whole event lists
// be compared.
struct TrackedEvent {
    Event event;
    std::map<std::string, std::string> parameters;
    friend bool operator==(const TrackedEvent&, const TrackedEvent&) = default;
};

// Lets gtest print a failing event as its wire name followed by key=value pairs.
void PrintTo(const TrackedEvent& tracked, std::ostream* out) {
    *out << analytics::DataTracker::wireName(tracked.event);
    for (const auto& [key, value] : tracked.parameters) {
        *out << " " << key << "=" << value;
    }
}

// Maps the widget's origin into the coordinates of in and keeps its size. QRect's bottom() is
// inclusive, which is why the layout checks add 1 to it.
QRect frameOf(const QWidget& widget, const QWidget& in) {
    return QRect(widget.mapTo(&in, QPoint(0, 0)), widget.size());
}

// Creates the gallery folder if needed and saves a grab of the window as window_<phase>.png.
void saveGallery(QWidget& window, const std::string& phase) {
    const std::filesystem::path folder = TAVO_GALLERY_DIR;
    std::filesystem::create_directories(folder);
    window.grab().save(QString::fromStdString((folder / ("window_" + phase + ".png")).string()));
}

// Fully decoded query items in a map; a repeated key keeps its last value.
std::map<QString, QString> queryOf(const QUrl& url) {
    std::map<QString, QString> pairs;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        pairs[key] = value;
    }
    return pairs;
}

// The links of rich text, in order.
std::vector<QUrl> linksIn(const QString& html) {
    std::vector<QUrl> links;
    // Captures each href value in order. &amp; is turned back into & before parsing, so the
    // query's separators are real ones.
    static const QRegularExpression href(R"re(href="([^"]*)")re");
    for (const auto& match : href.globalMatch(html)) {
        links.emplace_back(QUrl::fromEncoded(match.captured(1).replace("&amp;", "&").toUtf8()));
    }
    return links;
}

// The channel attribute of the bundle as text, or "(none)" when it cannot be read.
std::string attributeOf(const std::filesystem::path& path) {
    const auto bytes = kit::readExtendedAttribute(support::channelAttributeName, path.string());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

class ViewControllerTest : public testing::Test, protected testing_support::ScriptedWindow {
protected:
    void SetUp() override {
        // Opens the window named "window" with testSecond and the manual clock's scheduler. The
        // callback turns each parameter key into its raw name and reads each value with
        // std::get<std::string>, which throws if a value holds another type.
        open("window", testSecond, clock.scheduler(),
             [this](Event event, const std::optional<ViewController::EventParameters>& given) {
                 TrackedEvent tracked{event, {}};
                 for (const auto& [key, value] :
                      given.value_or(ViewController::EventParameters{})) {
                     tracked.parameters[std::string(analytics::DataTracker::rawValue(key))] =
                         std::get<std::string>(value);
                 }
                 events.push_back(tracked);
             });
    }

    void TearDown() override { close(); }

    // Runs the event loop until the window has shown the state.
    bool waitFor(InstallerState::Kind kind) {
        // Succeeds once the installer's state has the given kind, then drains the queue so the
        // window's handling of that state has run; the comma expression yields true after the
        // drain. False when runMainQueueUntil gives up.
        return runMainQueueUntil([&] {
                   const auto state = installer->state();
                   return state && state->kind() == kind;
               }) &&
               (testing_support::drainMainQueue(), true);
    }
    // Runs the main queue for a span of real time, 400 ms by default, so animations and fades can
    // finish.
    void settle(std::chrono::milliseconds time = std::chrono::milliseconds(400)) {
        const auto until = Clock::now() + time;
        runMainQueueUntil([&] { return Clock::now() >= until; });
    }

    // The dialog shown on the window now, if any.
    Dialog* shownDialog() const {
        // The first dialog inside the first mask view that is shown, or nullptr.
        for (auto* mask : controller->findChildren<components::MaskView*>()) {
            if (!mask->isShowed()) {
                continue;
            }
            for (auto* dialog : mask->findChildren<Dialog*>()) {
                return dialog;
            }
        }
        return nullptr;
    }
    // Counts shown mask views, one per dialog on screen.
    int shownDialogs() const {
        int count = 0;
        for (auto* mask : controller->findChildren<components::MaskView*>()) {
            count += mask->isShowed() ? 1 : 0;
        }
        return count;
    }
    // Looks a button up by title. If none matches it records a failure and returns the first
    // button so the test can go on.
    components::Button& buttonOf(Dialog& dialog, const QString& title) {
        for (const auto& entry : dialog.buttons()) {
            if (entry.button->title() == title) {
                return *entry.button;
            }
        }
        ADD_FAILURE() << "no button " << title.toStdString();
        return *dialog.buttons().front().button;
    }
    void click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }

    // A key typed as the keyboard types it: to the focused widget, else to
    // the window.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sends the key to the focused widget, else to the window, then drains the queue so its
        // effects are visible.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &window, key, modifiers);
        testing_support::drainMainQueue();
    }
    // Where the focus is after each of some presses of Tab (or Shift-Tab).
    std::vector<QWidget*> tabbing(int presses, bool backwards = false) {
        // Records the focus widget after each press; backwards sends Backtab with Shift as the
        // keyboard does.
        std::vector<QWidget*> order;
        for (int press = 0; press < presses; ++press) {
            type(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                 backwards ? Qt::ShiftModifier : Qt::NoModifier);
            order.push_back(QApplication::focusWidget());
        }
        return order;
    }

    // Starts the installation with the main button and waits for the downloading state.
    void clickInstall() {
        click(controller->button());
        ASSERT_TRUE(waitFor(InstallerState::Kind::downloading));
    }
    // Completes the most recent scripted download.
    void finishDownload() { downloads->last().succeed("archive"); }

    std::vector<TrackedEvent> events;
};

} // namespace

TEST_F(ViewControllerTest, InitialLayoutPlacesEveryViewByItsConstraints) {
    ViewController& c = *controller;
    // The content and the window are both 560x400.
    EXPECT_EQ(c.size(), QSize(560, 400));
    EXPECT_EQ(window.size(), QSize(560, 400));
    EXPECT_EQ(window.windowTitle(), "Tavo Installer");

    const QRect title = frameOf(c.titleLabel(), c);
    EXPECT_EQ(title.top(), 8);
    EXPECT_NEAR(title.center().x(), 280, 1);
    EXPECT_EQ(frameOf(c.imageView(), c), QRect(0, 0, 560, 400));

    const QRect slogan = frameOf(c.sloganLabel(), c);
    // The slogan starts at 190, centred, at least 56 in from the left.
    EXPECT_EQ(slogan.top(), 190);
    EXPECT_GE(slogan.left(), 56);
    EXPECT_GE(slogan.height(), 28);
    EXPECT_NEAR(slogan.center().x(), 280, 1);

    const QRect buttons = frameOf(c.buttonView(), c);
    // The button view sits 16 below the slogan: with the slogan at 190 and 28 high, its bottom is
    // 217 and the buttons start at 217 + 1 + 16 = 234.
    EXPECT_EQ(buttons.top(), slogan.bottom() + 1 + 16);
    EXPECT_GE(buttons.width(), 224);
    EXPECT_EQ(buttons.height(), 32);
    EXPECT_NEAR(buttons.center().x(), 280, 1);
    EXPECT_EQ(frameOf(c.button(), c), buttons);
    EXPECT_EQ(c.button().title(), "Install");

    // The progress area is made when first asked for, and then waits, hidden,
    // under the button.
    EXPECT_FALSE(c.hasProgressArea());
    // Asking for the progress view creates it; a layout pass is then needed before its frames can
    // be read.
    c.progressView();
    c.layout().layoutSubtreeIfNeeded();
    EXPECT_TRUE(c.progressView().isHidden());
    EXPECT_EQ(c.progressView().alphaValue(), 0.0);
    const QRect progress = frameOf(c.progressView(), c);
    EXPECT_EQ(progress.top(), slogan.bottom() + 1 + 24);
    const QRect bar = frameOf(c.progressBar(), c);
    EXPECT_EQ(bar.size(), QSize(240, 16));
    EXPECT_EQ(bar.top(), progress.top());
    const QRect status = frameOf(c.progressLabel(), c);
    EXPECT_EQ(status.top(), bar.bottom() + 1 + 14);
    const double widest = kit::boundingRect("Downloading… 999%", c.progressLabel().font()).width();
    EXPECT_GE(status.width(), std::floor(widest));
    EXPECT_LE(status.width(), 380);

    const QRect policy = frameOf(c.policyLabel(), c);
    // The small print ends 20 above the bottom of the window.
    EXPECT_EQ(policy.bottom() + 1, 400 - 20);
    EXPECT_GE(policy.left(), 48);
    EXPECT_NEAR(policy.center().x(), 280, 1);

    EXPECT_FALSE(c.hasSucceededLabel());
    EXPECT_EQ(appDelegate.window(), &window);

    // Centred on the screen's available area when it first appears; shown
    // again, it stays where the user put it.
    const QRect available = window.screen()->availableGeometry();
    // On its first showing the window is centred on the screen's available area.
    EXPECT_NEAR(window.frameGeometry().center().x(), available.center().x(), 1);
    EXPECT_NEAR(window.frameGeometry().center().y(), available.center().y(), 1);
    const QPoint moved = available.topLeft() + QPoint(30, 20);
    // Moves the window and changes its title, then hides and shows it: the position must be kept
    // and the title set back.
    window.move(moved);
    window.setWindowTitle("moved");
    window.hide();
    window.show();
    EXPECT_EQ(window.pos(), moved) << "hidden and shown again";
    EXPECT_EQ(window.windowTitle(), "Tavo Installer");
    // Minimising and restoring also keep the position.
    window.showMinimized();
    testing_support::drainMainQueue();
    window.showNormal();
    testing_support::drainMainQueue();
    EXPECT_EQ(window.pos(), moved) << "restored from minimised";
    saveGallery(window, "ready");
}

TEST_F(ViewControllerTest, ReturnStartsTheInstallationAndTheButtonMakesWayForTheProgress) {
    // Return on the window presses the install button.
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(waitFor(InstallerState::Kind::downloading));
    EXPECT_EQ(events, (std::vector<TrackedEvent>{{Event::clickInstallButton, {}}}));
    EXPECT_EQ(downloads->tasks.size(), 1U);
    // The button loses its title as it makes way for the progress.
    EXPECT_EQ(controller->button().title(), "");

    // A second of real time lets the button shrink onto the bar and the fades finish.
    settle(std::chrono::milliseconds(1000));
    // The button shrank onto the bar and faded out with the small print.
    EXPECT_EQ(frameOf(controller->buttonView(), *controller),
              frameOf(controller->progressBar(), *controller));
    EXPECT_TRUE(controller->buttonView().isHidden());
    EXPECT_TRUE(controller->policyLabel().isHidden());
    EXPECT_FALSE(controller->progressView().isHidden());
    EXPECT_EQ(controller->progressView().alphaValue(), 1.0);
    EXPECT_TRUE(controller->button().isEnabled());
}

// Between the click and the engine's first report the status line already
// shows, fading in under the shrinking button: with no number yet, since
// nothing has been measured.
TEST_F(ViewControllerTest, TheStatusLineReadsDownloadingWithoutANumberUntilTheFirstProgress) {
    // The engine's reports come through the main queue, which has not run yet.
    click(controller->button());
    // Read before the main queue runs, so no progress report has arrived yet.
    const auto& status = controller->progressLabel();
    EXPECT_FALSE(controller->progressView().isHidden());
    EXPECT_EQ(status.text(), "Downloading…");

    ASSERT_TRUE(waitFor(InstallerState::Kind::downloading));
    EXPECT_EQ(status.text(), "Downloading… 0%") << "the first report brings the number";
}

TEST_F(ViewControllerTest, DownloadingShowsTheTruncatedPercentageWhileTheLineShimmers) {
    clickInstall();
    auto& status = controller->progressLabel();
    EXPECT_EQ(status.text(), "Downloading… 0%");
    EXPECT_EQ(status.alignment(), kit::TextAlignment::Left);
    EXPECT_TRUE(status.isShimmering());

    // Percentages are truncated, not rounded: 0.427 shows 42% and 0.999 shows 99%; the bar takes
    // the fraction times 100.
    const struct {
        double fraction;
        const char* shown;
    } cases[] = {
        {0.427, "Downloading… 42%"}, {0.999, "Downloading… 99%"}, {1.0, "Downloading… 100%"}};
    for (const auto& c : cases) {
        downloads->last().progress(c.fraction);
        testing_support::drainMainQueue();
        EXPECT_EQ(status.text(), c.shown);
        EXPECT_DOUBLE_EQ(controller->progressBar().progress(), c.fraction * 100);
        EXPECT_TRUE(status.isShimmering());
        if (c.fraction == 0.427) {
            settle();
            saveGallery(window, "downloading");
        }
    }

    // Quitting during the download pauses it: the line only stops shimmering.
    installer->pause([] {});
    ASSERT_TRUE(waitFor(InstallerState::Kind::paused));
    EXPECT_FALSE(status.isShimmering());
    EXPECT_EQ(status.text(), "Downloading… 100%");
    EXPECT_EQ(shownDialogs(), 0);
}

TEST_F(ViewControllerTest, InstallingIsCentredAndShimmers) {
    steps->closeGate();
    clickInstall();
    finishDownload();
    ASSERT_TRUE(waitFor(InstallerState::Kind::installing));
    EXPECT_EQ(controller->progressLabel().text(), "Installing…");
    EXPECT_EQ(controller->progressLabel().alignment(), kit::TextAlignment::Center);
    EXPECT_TRUE(controller->progressLabel().isShimmering());
    settle();
    saveGallery(window, "installing");
}

TEST_F(ViewControllerTest, FailedDownloadsAreRetriedAfterZeroToThreeSecondsThenTheDialogAsks) {
    testing_support::LogCapture log;
    clickInstall();
    // Five failures: the first four are retried automatically, the fifth shows the dialog.
    for (int failure = 1; failure <= 5; ++failure) {
        SCOPED_TRACE("failure " + std::to_string(failure));
        const size_t attempts = downloads->tasks.size();
        downloads->last().fail("Couldn't connect to server", std::nullopt);
        // The fifth failure schedules no retry, so the loop stops before waiting on the clock.
        if (failure == 5) {
            break;
        }
        // The window hears of the failure on the main queue; the retry waits
        // n seconds after the n-th failure (counting from 0), not a moment less.
        ASSERT_TRUE(runMainQueueUntil([&] { return clock.waiting() == 1; }));
        // After the n-th failure the retry waits n - 1 seconds. Example: after the third, 300 ms;
        // at 299 ms no new task, at 300 ms one more. After the first the delay is 0 and advancing
        // by 0 lets it go at once.
        const auto delay = testSecond * (failure - 1);
        if (delay > 0ms) {
            clock.advance(delay - 1ms);
            EXPECT_EQ(downloads->tasks.size(), attempts) << "retried before its time";
        }
        clock.advance(delay > 0ms ? 1ms : 0ms);
        ASSERT_EQ(downloads->tasks.size(), attempts + 1);
        // retryTimes equals the number of failures so far.
        EXPECT_EQ(controller->retryTimes(), failure);
        EXPECT_EQ(shownDialogs(), 0);
        EXPECT_TRUE(controller->progressLabel().isShimmering());
    }
    // With five attempts spent the dialog shows and the status line stops shimmering.
    ASSERT_TRUE(runMainQueueUntil([&] { return shownDialog() != nullptr; }));
    EXPECT_EQ(downloads->tasks.size(), 5U);
    EXPECT_FALSE(controller->progressLabel().isShimmering());
    Dialog& dialog = *shownDialog();
    EXPECT_EQ(dialog.titleLabel().text(), "Install Error");
    settle();
    saveGallery(window, "error");

    // "Retry" asks for one more attempt; its failure shows the dialog at once.
    click(buttonOf(dialog, "Retry"));
    // Retry adds a sixth attempt but leaves retryTimes at 5; its failure shows the dialog again
    // without waiting.
    ASSERT_TRUE(runMainQueueUntil([&] { return downloads->tasks.size() == 6; }));
    EXPECT_EQ(controller->retryTimes(), 5);
    ASSERT_TRUE(waitFor(InstallerState::Kind::downloading));
    downloads->last().fail("Couldn't connect to server", std::nullopt);
    ASSERT_TRUE(runMainQueueUntil([&] { return shownDialog() != nullptr; }));
    EXPECT_EQ(downloads->tasks.size(), 6U);

    // Six starts: the button's passes 1, the retry after the first failure also passes 1, and
    // later ones pass the count of failures, up to 5 from the dialog's Retry.
    std::vector<std::string> attempts;
    std::vector<std::string> failures;
    // Captures the leading "[n times]" of an Installer log line.
    static const std::regex attempt(R"(^(\[\d+ times\]) .*)");
    for (const auto& line : log.lines()) {
        if (std::smatch match;
            line.file == "Installer" && std::regex_match(line.message, match, attempt)) {
            attempts.push_back(match[1]);
        }
        // Written by the attempt policy, the same line for every front end.
        if (line.file == "AttemptPolicy") {
            failures.push_back(line.message);
        }
    }
    // The attempt numbers the engine was given: 1 from the button, then the
    // count of failures so far.
    EXPECT_EQ(attempts, (std::vector<std::string>{"[1 times]", "[1 times]", "[2 times]",
                                                  "[3 times]", "[4 times]", "[5 times]"}));
    // The attempt policy writes one failure line per attempt, numbered 1 to 6 by failure and not
    // by the number the engine was given.
    ASSERT_EQ(failures.size(), 6U);
    EXPECT_EQ(failures[0], "[download] [1 times] Failed to download Tavo");
    EXPECT_EQ(failures[2], "[download] [3 times] Failed to download Tavo");
    EXPECT_EQ(failures[5], "[download] [6 times] Failed to download Tavo");
}

TEST_F(ViewControllerTest, UnpackingFailureAsksAtOnceAndRetryStartsOver) {
    // A failed extraction ends in the failed state and asks at once, with retryTimes still 0.
    steps->unarchiveSucceeds = false;
    clickInstall();
    finishDownload();
    ASSERT_TRUE(waitFor(InstallerState::Kind::failed));
    ASSERT_TRUE(runMainQueueUntil([&] { return shownDialog() != nullptr; }));
    EXPECT_EQ(controller->retryTimes(), 0);
    EXPECT_FALSE(controller->progressLabel().isShimmering());

    // The failed extraction took the archive with it: the retry downloads it
    // again, as the first attempt.
    steps->unarchiveSucceeds = true;
    click(buttonOf(*shownDialog(), "Retry"));
    ASSERT_TRUE(runMainQueueUntil([&] { return downloads->tasks.size() == 2; }));
    // The retry downloads the same URL again and counts as the first retry.
    EXPECT_EQ(downloads->last().url, downloads->tasks.front()->url);
    EXPECT_EQ(controller->retryTimes(), 1);
}

TEST_F(ViewControllerTest, TheHelpLinkOfTheErrorDialogOpensTheHelpPageAndKeepsTheDialog) {
    OpenedLinks opened;
    // The only move outcome is a failure, which leads to the error dialog with its help link.
    steps->moveOutcomes = {FakeSteps::moveFails};
    clickInstall();
    finishDownload();
    ASSERT_TRUE(runMainQueueUntil([&] { return shownDialog() != nullptr; }));
    Dialog& dialog = *shownDialog();
    auto* link = dialog.accessoryView()->findChild<components::Button*>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->title(), "Click here for additional help.");
    settle();
    click(*link);
    ASSERT_EQ(opened.urls.size(), 1U);
    // The help page is opened with lp=installError and the same dialog stays shown.
    EXPECT_EQ(queryOf(opened.urls[0])["lp"], "installError");
    EXPECT_EQ(shownDialog(), &dialog);

    // "Exit" in a failed state ends the application at once.
    click(buttonOf(dialog, "Exit"));
    // Exit in the failed state requests quitting exactly once.
    EXPECT_EQ(appDelegate.quitRequests, 1);
}

TEST_F(ViewControllerTest, TheKeyboardReachesTheButtonAndBothLinksAndShowsWhereItIs) {
    OpenedLinks opened;
    ViewController& c = *controller;
    QLabel& links = c.policyLabel().label();
    // A point two pixels in from the button's left edge, at mid height; its colour is compared
    // before and after focus to detect the ring.
    const QPoint ringSpot(2, c.button().height() / 2);
    EXPECT_FALSE(c.button().hasFocus()) << "no ring before the keyboard is used";
    const QColor unfocused = c.button().grab().toImage().pixelColor(ringSpot);

    EXPECT_EQ(tabbing(1), std::vector<QWidget*>{&c.button()});
    const QColor focused = c.button().grab().toImage().pixelColor(ringSpot);
    EXPECT_NE(focused, unfocused) << "a ring on the focused button";
    saveGallery(window, "focus_button");

    const QColor accent = components::colorOf(support::themeAccent());
    // Counts pixels of the links whose summed RGB distance from the accent colour is under 40.
    const auto accentPixels = [&] {
        const QImage image = links.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const int distance = std::abs(pixel.red() - accent.red()) +
                                     std::abs(pixel.green() - accent.green()) +
                                     std::abs(pixel.blue() - accent.blue());
                count += distance < 40 ? 1 : 0;
            }
        }
        return count;
    };
    // The links, one after the other, each marked and opened by Return or Space.
    const int unmarked = accentPixels();
    EXPECT_EQ(tabbing(1), std::vector<QWidget*>{&links});
    // A link name is kept on one line: its spaces do not break.
    EXPECT_EQ(links.selectedText().replace(QChar::Nbsp, u' '), "License Agreement");
    saveGallery(window, "focus_link");
    EXPECT_GT(accentPixels() - unmarked, 20) << "the focused link is outlined in the accent colour";
    // Return opens the first link; Tab then moves to the second link within the same label, and
    // Space opens it. No download starts, so Return did not reach the install button.
    type(Qt::Key_Return);
    EXPECT_EQ(tabbing(1), std::vector<QWidget*>{&links});
    EXPECT_EQ(links.selectedText().replace(QChar::Nbsp, u' '), "Privacy Policy");
    type(Qt::Key_Space);
    ASSERT_EQ(opened.urls.size(), 2U);
    EXPECT_EQ(queryOf(opened.urls[0])["lp"], "tc");
    EXPECT_EQ(queryOf(opened.urls[1])["lp"], "pp");
    EXPECT_EQ(downloads->tasks.size(), 0U) << "Return opened the link, not the installation";

    // Round again, and back.
    EXPECT_EQ(tabbing(1), std::vector<QWidget*>{&c.button()});
    // Tab after the last link wraps round to the button; Shift-Tab goes back to the last link,
    // which is marked again.
    EXPECT_EQ(tabbing(1, true), std::vector<QWidget*>{&links});
    EXPECT_EQ(links.selectedText().replace(QChar::Nbsp, u' '), "Privacy Policy");
}

TEST_F(ViewControllerTest, TabGoesRoundTheControlsOfADialogOnly) {
    OpenedLinks opened;
    ViewController& c = *controller;
    // Focus is put on the main button first, so the check shows that Tab does not leave the
    // dialog.
    c.button().setFocus(Qt::TabFocusReason);
    c.showChannelIdentifier();
    Dialog* identifier = shownDialog();
    ASSERT_NE(identifier, nullptr);
    settle();
    auto* field = qobject_cast<components::MiddleAlignedTextField*>(identifier->accessoryView());
    // The dialog's round: editor, OK, Log, Cancel. Eight presses go round twice and end on Cancel.
    const std::vector<QWidget*> round = {field->editor(), &buttonOf(*identifier, "OK"),
                                         &buttonOf(*identifier, "Log"),
                                         &buttonOf(*identifier, "Cancel")};
    std::vector<QWidget*> twice = round;
    twice.insert(twice.end(), round.begin(), round.end());
    EXPECT_EQ(tabbing(8), twice);
    // Four backward presses from Cancel give Log, OK, editor and then Cancel again: the round
    // reversed without its last entry, with that entry added at the end.
    std::vector<QWidget*> back(round.rbegin() + 1, round.rend());
    back.push_back(round.back());
    EXPECT_EQ(tabbing(4, true), back);
    // Space presses the focused button; Escape and Return stay the dialog's.
    ASSERT_EQ(QApplication::focusWidget(), &buttonOf(*identifier, "Cancel"));
    // Space presses the focused Cancel and closes the dialog.
    type(Qt::Key_Space);
    settle();
    EXPECT_EQ(shownDialog(), nullptr);

    // The help link of the error dialog: reached by Tab, opened by Return or
    // Space, which leave the default button (Retry) alone.
    steps->moveOutcomes = {FakeSteps::moveFails};
    clickInstall();
    finishDownload();
    ASSERT_TRUE(runMainQueueUntil([&] { return shownDialog() != nullptr; }));
    settle();
    Dialog& error = *shownDialog();
    auto* link = error.accessoryView()->findChild<components::Button*>();
    // The error dialog's round: the help link, Retry, Exit, then the link again.
    EXPECT_EQ(tabbing(3),
              (std::vector<QWidget*>{link, &buttonOf(error, "Retry"), &buttonOf(error, "Exit")}));
    EXPECT_EQ(tabbing(1), std::vector<QWidget*>{link});
    saveGallery(window, "focus_dialog_link");
    // Return and Space each open the link: two URLs, no new download, and the dialog stays.
    type(Qt::Key_Return);
    type(Qt::Key_Space);
    EXPECT_EQ(opened.urls.size(), 2U);
    EXPECT_EQ(downloads->tasks.size(), 1U) << "no retry";
    EXPECT_EQ(shownDialog(), &error);
}

TEST_F(ViewControllerTest, PendingWarnsAndContinueMovesAgain) {
    // Each move call takes the next outcome: the first is pending, the second installed.
    steps->moveOutcomes = {MoveOutcome::Kind::pending, MoveOutcome::Kind::installed};
    steps->launchSucceeds = true;
    clickInstall();
    finishDownload();
    ASSERT_TRUE(waitFor(InstallerState::Kind::pending));
    ASSERT_TRUE(runMainQueueUntil([&] { return shownDialog() != nullptr; }));
    Dialog& warning = *shownDialog();
    EXPECT_EQ(warning.titleLabel().text(), "Warning");
    ASSERT_EQ(warning.labels().size(), 1U);
    EXPECT_EQ(warning.labels()[0]->text(),
              "Tavo is currently in progress. Please exit and click \"Continue\" to retry.");
    settle();
    saveGallery(window, "warning");

    click(buttonOf(warning, "Continue"));
    ASSERT_TRUE(waitFor(InstallerState::Kind::installed));
    EXPECT_EQ(steps->moveCalls, 2);
    EXPECT_TRUE(controller->isCountingDown());
}

TEST_F(ViewControllerTest, ContinueAfterTheStateMovedOnDoesNothing) {
    steps->moveOutcomes = {MoveOutcome::Kind::pending};
    clickInstall();
    finishDownload();
    ASSERT_TRUE(waitFor(InstallerState::Kind::pending));
    ASSERT_TRUE(runMainQueueUntil([&] { return shownDialog() != nullptr; }));
    Dialog& warning = *shownDialog();
    // Another attempt began meanwhile.
    installer->start(engine::AttemptPolicy::attempt(1));
    ASSERT_TRUE(waitFor(InstallerState::Kind::downloading));
    click(buttonOf(warning, "Continue"));
    testing_support::drainMainQueue();
    EXPECT_EQ(steps->moveCalls, 1);
    EXPECT_EQ(installer->state()->kind(), InstallerState::Kind::downloading);
}

TEST_F(ViewControllerTest, InstalledAndLaunchedCountsDownFromSevenAndQuitsWithoutShowingZero) {
    clickInstall();
    finishDownload();
    ASSERT_TRUE(waitFor(InstallerState::Kind::installed));
    // In order: the install button click, the installation's result and the automatic launch.
    EXPECT_EQ(events, (std::vector<TrackedEvent>{
                          {Event::clickInstallButton, {}},
                          {Event::install, {{"result", "succeed"}}},
                          {Event::start, {{"type", "auto"}, {"result", "succeed"}}},
                      }));

    std::vector<QString> shown;
    QRect lastLine;
    const auto started = Clock::now();
    // Records each text once as it changes, saving a gallery picture at the seventh, the "1
    // seconds" line; the loop ends on the quit request, so no 0 line is ever recorded.
    runMainQueueUntil([&] {
        const QString text = controller->progressLabel().text();
        if (shown.empty() || shown.back() != text) {
            shown.push_back(text);
            if (shown.size() == 7) { // the fades are over by now
                lastLine = controller->progressLabel().geometry();
                saveGallery(window, "counting_down");
            }
        }
        return appDelegate.quitRequests > 0;
    });
    const auto took = Clock::now() - started;
    std::vector<QString> expected;
    for (int remaining = 7; remaining >= 1; --remaining) {
        expected.push_back(QString("Tavo is installed successfully and the Tavo installer will "
                                   "exit automatically after %1 seconds.")
                               .arg(remaining));
    }
    EXPECT_EQ(shown, expected);
    // The countdown line is wider than the bar; all of it shows, none is cut
    // off by the area that holds the bar and the line.
    EXPECT_GT(lastLine.width(), controller->progressBar().width());
    EXPECT_TRUE(QRect(QPoint(), controller->progressView().size()).contains(lastLine))
        << lastLine.x() << "," << lastLine.y() << " " << lastLine.width() << "x"
        << lastLine.height() << " in " << controller->progressView().width() << "x"
        << controller->progressView().height();
    EXPECT_EQ(appDelegate.quitRequests, 1);
    // Seven steps of testSecond take at least 7 × 150 - 50 = 1000 ms of real time.
    EXPECT_GE(took, testSecond * 7 - std::chrono::milliseconds(50));
    EXPECT_FALSE(controller->hasSucceededLabel());
    EXPECT_FALSE(controller->progressLabel().isShimmering());
}

TEST_F(ViewControllerTest, AFailedLaunchShowsTheFinishedLayoutAndGetStartedCountsFromFive) {
    OpenedLinks opened; // the file manager's fallback opens the folder
    // The launch fails both times, so the finished layout shows instead of the countdown.
    steps->launchSucceeds = false;
    clickInstall();
    finishDownload();
    ASSERT_TRUE(waitFor(InstallerState::Kind::installed));
    EXPECT_EQ(events.back(), (TrackedEvent{Event::start, {{"type", "auto"}, {"result", "fail"}}}));
    EXPECT_TRUE(controller->isInstalled());
    EXPECT_FALSE(controller->isCountingDown());
    ASSERT_TRUE(controller->hasSucceededLabel());
    settle(std::chrono::milliseconds(1200));

    ViewController& c = *controller;
    EXPECT_EQ(c.button().title(), "Get Started");
    EXPECT_FALSE(c.buttonView().isHidden());
    EXPECT_FALSE(c.succeededLabel().isHidden());
    EXPECT_TRUE(c.progressView().isHidden());
    const QRect slogan = frameOf(c.sloganLabel(), c);
    const QRect succeeded = frameOf(c.succeededLabel(), c);
    const QRect buttons = frameOf(c.buttonView(), c);
    // The success line sits 28 below the slogan and the button 14 below it; the progress view
    // takes the button's frame.
    EXPECT_EQ(succeeded.top(), slogan.bottom() + 1 + 28);
    EXPECT_EQ(buttons.top(), succeeded.bottom() + 1 + 14);
    EXPECT_GE(buttons.width(), 200);
    EXPECT_EQ(buttons.height(), 32);
    EXPECT_NEAR(buttons.center().x(), 280, 1);
    EXPECT_EQ(frameOf(c.progressView(), c), buttons);
    saveGallery(window, "finished");

    // A second failure reveals the application and still quits after 5.
    click(c.button());
    const auto started = Clock::now();
    EXPECT_EQ(events.back(),
              (TrackedEvent{Event::start, {{"type", "manual"}, {"result", "fail"}}}));
    // Two launches: the automatic one and the one from Get Started.
    EXPECT_EQ(steps->launched.size(), 2U);
    const auto eventsAfterPress = events.size();
    // Pressed once only: neither a click nor Return launches again or starts
    // the countdown over.
    EXPECT_FALSE(c.button().isEnabled());
    // A little over one test second later the countdown reads 4; a further click and Return do
    // nothing.
    settle(testSecond + std::chrono::milliseconds(50));
    click(c.button());
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(steps->launched.size(), 2U);
    EXPECT_EQ(events.size(), eventsAfterPress);
    // The countdown is told where it can be read: in the success line, whole.
    EXPECT_EQ(c.succeededLabel().text(), "Tavo is installed successfully and the Tavo installer "
                                         "will exit automatically after 4 seconds.");
    EXPECT_FALSE(c.succeededLabel().isHidden());
    EXPECT_EQ(c.succeededLabel().alphaValue(), 1.0);
    // The countdown line lies within the window, at most 380 wide, tall enough for its wrapped
    // text (1 allowed for rounding), clear of the button.
    const QRect line = frameOf(c.succeededLabel(), c);
    EXPECT_TRUE(c.rect().contains(line));
    EXPECT_LE(line.width(), 380);
    EXPECT_GE(line.height() + 1,
              kit::boundingRect(c.succeededLabel().text(), c.succeededLabel().font(),
                                Qt::TextWordWrap, QSizeF(line.width(), 0))
                  .height());
    EXPECT_FALSE(line.intersects(frameOf(c.buttonView(), c)));
    saveGallery(window, "get_started_counting_down");
    ASSERT_TRUE(runMainQueueUntil([&] { return appDelegate.quitRequests > 0; }));
    // Counted from the press, quitting takes at least 5 test seconds less 50 ms.
    EXPECT_GE(Clock::now() - started, testSecond * 5 - std::chrono::milliseconds(50));
}

TEST_F(ViewControllerTest, TheSmallPrintLinksCarryChannelAndLanguage) {
    // Without an attribute the links use the default web host, channel 9100000000 and the
    // environment's language; with 8000012345 the test expects the China host and zh-CN.
    const struct {
        const char* attribute; // nullptr: none
        std::string host;
        std::string channel;
        std::string language;
    } cases[] = {
        {nullptr, support::build::webHost, "9100000000",
         support::Environment::current().languageCode},
        {"8000012345", support::build::webHostChina, "8000012345", "zh-CN"},
    };
    for (const auto& c : cases) {
        // Only the second row writes; the attribute stays on the bundle afterwards.
        if (c.attribute != nullptr) {
            const std::string value = c.attribute;
            ASSERT_TRUE(kit::writeExtendedAttribute(kit::Bytes(value.begin(), value.end()),
                                                    support::channelAttributeName,
                                                    bundle.string()));
        }
        const QString text = controller->policyText();
        EXPECT_TRUE(text.contains(">License Agreement</a>")) << text.toStdString();
        const auto links = linksIn(text);
        ASSERT_EQ(links.size(), 2U);
        const char* pages[] = {"tc", "pp"};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(links[i].scheme(), "https");
            EXPECT_EQ(links[i].authority().toStdString(), c.host);
            EXPECT_EQ(links[i].path(), "/v1/common/go");
            // Exactly three query items: the page, the channel and the language.
            EXPECT_EQ(queryOf(links[i]),
                      (std::map<QString, QString>{{"lp", pages[i]},
                                                  {"subPid", QString::fromStdString(c.channel)},
                                                  {"lang", QString::fromStdString(c.language)}}));
        }
    }
}

namespace {

// Clicks of one series on a widget, as the window system numbers them.
void clickSeries(QWidget& target, Qt::KeyboardModifiers modifiers, int clicks,
                 unsigned long long& time) {
    // Clicks at the target's centre, 100 ms apart with each release 10 ms after its press. The
    // second press goes as a double click, as Qt delivers it, and the others as plain presses.
    const QPointF local = QPointF(target.rect().center());
    const QPointF global = QPointF(target.mapToGlobal(local.toPoint()));
    for (int i = 0; i < clicks; ++i) {
        time += 100;
        const QEvent::Type type = i == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        QMouseEvent press(type, local, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
        press.setTimestamp(time);
        QApplication::sendEvent(&target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton,
                            Qt::NoButton, modifiers);
        release.setTimestamp(time + 10);
        QApplication::sendEvent(&target, &release);
    }
}

} // namespace

TEST_F(ViewControllerTest, TheHiddenGestureNeedsAllThreeModifiersOnTheSlogan) {
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool onTitle;
        int clicks;
        bool opens;
    } cases[] = {
        {"triple click", all, false, 3, true},
        {"with Shift too", all | Qt::ShiftModifier, false, 3, true},
        {"double click", all, false, 2, false},
        {"without Control", Qt::AltModifier | Qt::MetaModifier, false, 3, false},
        {"on the title", all, true, 3, false},
    };
    // 10000 is added before each series to keep it apart in time from the previous one.
    unsigned long long time = 1000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        time += 10000; // a new series
        QWidget& target = c.onTitle ? static_cast<QWidget&>(controller->titleLabel())
                                    : static_cast<QWidget&>(controller->sloganLabel());
        clickSeries(target, c.modifiers, c.clicks, time);
        testing_support::drainMainQueue();
        Dialog* dialog = shownDialog();
        EXPECT_EQ(dialog != nullptr, c.opens);
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->titleLabel().text(), "Set Channel Identifier");
            click(buttonOf(*dialog, "Cancel"));
            // After Cancel, two test seconds and more are waited so the gesture is armed again for
            // the next row.
            settle(testSecond * 2 + std::chrono::milliseconds(200));
        }
    }

    // A fourth click of the series opens no second dialog; once re-armed, a
    // new series opens it again.
    time += 10000;
    // A fourth click in one series opens no second dialog, and no change is allowed while the
    // dialog is open.
    clickSeries(controller->sloganLabel(), all, 4, time);
    testing_support::drainMainQueue();
    EXPECT_EQ(shownDialogs(), 1);
    EXPECT_FALSE(controller->canChangeChannelID());
    settle();
    saveGallery(window, "channel");
    click(buttonOf(*shownDialog(), "Cancel"));
    // Cancelling allows changes again, and a new series then opens a dialog.
    ASSERT_TRUE(runMainQueueUntil([&] { return controller->canChangeChannelID(); }));
    settle();
    time += 10000;
    clickSeries(controller->sloganLabel(), all, 3, time);
    EXPECT_EQ(shownDialogs(), 1);
}

TEST_F(ViewControllerTest, TheIdentifierDialogValidatesWritesAndUpdatesTheLinks) {
    // Stored in a form that reads as the default: an unchanged value must leave
    // it as it is.
    const std::string stored = "\"9100000000\"";
    // The identifier is stored in double quotes; it must read as 9100000000, and an unchanged
    // entry must leave these bytes as they are.
    ASSERT_TRUE(kit::writeExtendedAttribute(kit::Bytes(stored.begin(), stored.end()),
                                            support::channelAttributeName, bundle.string()));
    // Opens the dialog, checks it shows the stored identifier, replaces the text and presses
    // Return; returns the dialog shown afterwards, nullptr when the entry was accepted.
    auto enter = [&](const QString& text) {
        controller->showChannelIdentifier();
        Dialog* dialog = shownDialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) {
            return static_cast<Dialog*>(nullptr);
        }
        auto* field = qobject_cast<components::MiddleAlignedTextField*>(dialog->accessoryView());
        EXPECT_EQ(field->text(), "9100000000") << "the stored identifier";
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), text);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        testing_support::drainMainQueue();
        return shownDialog();
    };

    Dialog* unchanged = enter("9100000000");
    EXPECT_EQ(unchanged, nullptr);
    EXPECT_EQ(attributeOf(bundle), stored);
    EXPECT_EQ(downloads->tasks.size(), 0U) << "Return went to the dialog, not to Install";
    settle();

    // Five digits bring the Invalid Identifier dialog and no write; its OK reopens the editor with
    // the stored value.
    Dialog* invalid = enter("12345");
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->titleLabel().text(), "Invalid Identifier");
    EXPECT_EQ(attributeOf(bundle), stored);
    click(buttonOf(*invalid, "OK"));
    Dialog* reopened = shownDialog();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->titleLabel().text(), "Set Channel Identifier");
    EXPECT_EQ(qobject_cast<components::MiddleAlignedTextField*>(reopened->accessoryView())->text(),
              "9100000000");
    click(buttonOf(*reopened, "Cancel"));
    settle();

    // Ten characters that read as a number are not ten digits.
    for (const QString& wrong :
         {QStringLiteral("91000abcde"), QStringLiteral("+912345678"), QStringLiteral(" 912345678"),
          QStringLiteral("912345678 "), QStringLiteral("-912345678")}) {
        Dialog* refused = enter(wrong);
        ASSERT_NE(refused, nullptr) << wrong.toStdString();
        EXPECT_EQ(refused->titleLabel().text(), "Invalid Identifier") << wrong.toStdString();
        EXPECT_EQ(attributeOf(bundle), stored) << wrong.toStdString();
        click(buttonOf(*shownDialog(), "OK"));
        click(buttonOf(*shownDialog(), "Cancel"));
        settle();
    }

    // A valid new identifier is written and both links then carry it as subPid.
    EXPECT_EQ(enter("9100012345"), nullptr);
    EXPECT_EQ(support::channelIdentifierOfBundle(bundle), "9100012345");
    for (const QUrl& link : linksIn(controller->policyLabel().text())) {
        EXPECT_EQ(queryOf(link)["subPid"], "9100012345");
    }
}

TEST_F(ViewControllerTest, TheIdentifierFieldsCursorIsTheAccentColour) {
    controller->showChannelIdentifier();
    Dialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    settle();
    auto* field = qobject_cast<components::MiddleAlignedTextField*>(dialog->accessoryView());
    QLineEdit& editor = *field->editor();
    editor.setFocus(Qt::TabFocusReason);
    editor.deselect();
    editor.setCursorPosition(0);
    testing_support::drainMainQueue();
    // Exact colour matches: at least 10 accent pixels for the cursor line, and more gray53 pixels
    // for the digits.
    const QColor accent = components::colorOf(support::themeAccent());
    const QColor text = components::colorOf(support::themeGray53);
    int accentPixels = 0;
    int textPixels = 0;
    const QImage image = editor.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            accentPixels += pixel == accent ? 1 : 0;
            textPixels += pixel == text ? 1 : 0;
        }
    }
    EXPECT_GE(accentPixels, 10) << "a cursor line in the accent colour";
    EXPECT_GT(textPixels, accentPixels) << "the digits keep their own colour";
}

TEST_F(ViewControllerTest, AFailedWriteShowsTheSystemsMessageAndLogs) {
    testing_support::LogCapture log;
    // With the bundle removed the write fails; the notice takes the system's message as its title,
    // and ChannelIdentifierEditor logs it.
    std::filesystem::remove_all(bundle); // nothing to write on
    controller->showChannelIdentifier();
    auto* field = qobject_cast<components::MiddleAlignedTextField*>(shownDialog()->accessoryView());
    field->setText("9100012345");
    click(buttonOf(*shownDialog(), "OK"));
    Dialog* notice = shownDialog();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->titleLabel().text(), "No such file or directory");
    bool logged = false;
    for (const auto& line : log.lines()) {
        logged = logged || (line.file == "ChannelIdentifierEditor" &&
                            line.message.find("No such file") != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

// Pictures and hairlines are drawn for the screen the window is on, and again
// when it moves to a screen of another pixel ratio. Runs on the platform of
// two screens (ctest's ViewControllerTwoScreens), skipped on one.
TEST_F(ViewControllerTest, PicturesAndHairlinesFollowTheScreensPixelRatio) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Two screens of the same ratio would not show a change, so the test is skipped.
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio()) {
        GTEST_SKIP() << "needs two screens of different pixel ratios";
    }
    controller->showChannelIdentifier();
    Dialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    auto* field = qobject_cast<components::MiddleAlignedTextField*>(dialog->accessoryView());
    // Moves to the other screen, back, and over again, so both directions are checked.
    for (QScreen* screen : {screens[1], screens[0], screens[1]}) {
        window.windowHandle()->setScreen(screen);
        testing_support::drainMainQueue();
        const double ratio = screen->devicePixelRatio();
        SCOPED_TRACE(ratio);
        ASSERT_EQ(window.devicePixelRatioF(), ratio);
        EXPECT_EQ(controller->imageView().pixmap().devicePixelRatio(), ratio);
        // Hairlines are 1 / ratio wide, one device pixel on either screen.
        EXPECT_EQ(controller->progressBar().layer().borderWidth(), 1 / ratio);
        EXPECT_EQ(buttonOf(*dialog, "Log").borderWidth(), 1 / ratio);
        EXPECT_EQ(field->layer().borderWidth(), 1 / ratio);
    }
}

TEST_F(ViewControllerTest, LogOpensTheLogFile) {
    OpenedLinks opened;
    controller->showChannelIdentifier();
    click(buttonOf(*shownDialog(), "Log"));
    ASSERT_EQ(opened.urls.size(), 1U);
    // Log opens the file at logFileLocation.
    EXPECT_EQ(opened.urls[0].toLocalFile().toStdString(),
              support::logFileLocation().value().string());
}

// A background drawn on its own thread while the window is set up is in place
// before the window's first paint: the view takes it when it is shown.
TEST(ViewControllerBackground, ADrawingStartedBeforehandIsInPlaceWhenShown) {
    // A bundle with a 560x400 all-red Background.svg.
    const auto bundle = testing_support::makeTemporaryFolder("background") / "Sample.app";
    std::filesystem::create_directories(bundle / "Contents/Resources");
    std::ofstream(bundle / "Contents/Resources/Background.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="560" height="400">)"
        << R"(<rect width="560" height="400" fill="#ff0000"/></svg>)";
    // The drawing is made at scale 1.0 and handed to the controller before the window is shown.
    auto drawing =
        std::make_shared<components::AssetImageDrawing>(kit::Bundle(bundle), "Background", 1.0);

    InstallerWindow window;
    ViewController::Dependencies dependencies;
    dependencies.background = drawing;
    auto* controller = new ViewController(std::move(dependencies));
    window.setContent(controller);
    // Nothing is shown before the window appears; the test then drops its own reference to the
    // drawing.
    EXPECT_TRUE(controller->imageView().pixmap().isNull()) << "taken before it was needed";
    drawing.reset();

    window.show();
    const QImage shown = controller->imageView().pixmap().toImage();
    ASSERT_EQ(shown.size(), ViewController::contentSize);
    // The shown picture has the content size and is red at its centre.
    EXPECT_EQ(shown.pixelColor(280, 200), QColor(255, 0, 0));
}

#include "ViewControllerTest.moc"
