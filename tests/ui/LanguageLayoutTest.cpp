#include "app/AppDelegate.h"
#include "app/InstallerWindow.h"
#include "app/InterfaceDirection.h"
#include "app/MainMenu.h"
#include "app/PolicyLabel.h"
#include "app/QuitConfirmation.h"
#include "app/ViewController.h"
#include "app/WindowTexts.h"
#include "components/Appearance.h"
#include "components/Button.h"
#include "components/Dialog.h"
#include "components/MaskView.h"
#include "components/MenuLocalization.h"
#include "components/MiddleAlignedTextField.h"
#include "components/ModalPresentation.h"
#include "components/ProgressBar.h"
#include "components/ShimmeringLabel.h"
#include "engine/Installer.h"
#include "kit/Termination.h"
#include "kit/ui/TextBounds.h"
#include "support/EngineFakes.h"
#include "support/Localized.h"
#include "support/MainQueue.h"
#include "support/NumberFormat.h"
#include "support/OpenedLinks.h"
#include "support/ScriptedWindow.h"
#include "support/StringTables.h"
#include "support/TestFolders.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <map>

// The window in the interface language of this run, picked from LANGUAGE as
// the installer picks it (the build runs this program once per shipped
// language): every phase of the window and every dialog is laid out, and each
// text must fit its frame, each view lie inside the window. Pictures of the
// phases and of every dialog go to gallery/, language_<language>_<phase>.png.

using components::Button;
using components::Dialog;
using components::MiddleAlignedTextField;
using components::ShimmeringLabel;
using engine::Installer;
using engine::InstallerState;
using engine::MoveOutcome;
using testing_support::FakeSteps;
using testing_support::runMainQueueUntil;
using testing_support::ScriptedDownloads;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::chrono::milliseconds testSecond(150);
// Frames are fractional, widgets whole pixels: a text fits when it needs no
// more than this beyond its frame.
constexpr double tolerance = 0.5;
// The small print keeps this far from the window's sides.
constexpr int policyMargin = 48;

// The language of this run's string tables: "de", "zh-Hant", "en".
QString language() {
    return support::StringTables::main().language();
}

// The language this run was started for (by CMake, beside LANGUAGE), if any.
QString requestedLanguage() {
    return qEnvironmentVariable("TAVO_TEST_LANGUAGE");
}

// The text a widget shows, if it shows one.
QString shownText(const QWidget& widget) {
    if (const auto* field = qobject_cast<const MiddleAlignedTextField*>(&widget)) {
        return field->text();
    }
    if (const auto* button = qobject_cast<const Button*>(&widget)) {
        return button->title();
    }
    if (const auto* policy = qobject_cast<const PolicyLabel*>(&widget)) {
        QTextDocument document;
        document.setHtml(policy->text());
        return document.toPlainText();
    }
    return {};
}

QString describe(const QWidget& widget) {
    return QString("%1 \"%2\"").arg(widget.metaObject()->className(), shownText(widget));
}

// The pseudo-language the tests lay the window out in: every translated text
// accented, bracketed and 40 % longer ("[Ïñšţåļļ ~~~~]").
const QString pseudoLanguage = QStringLiteral("en-XA");

bool isPseudoLanguage() {
    return language() == pseudoLanguage;
}

// Whether a text shown in the pseudo-language went through translation: every
// plain Latin letter lies inside the brackets of a translated text. Numbers,
// signs and the channel identifier's digits stand outside.
bool isPseudoLocalized(const QString& text) {
    // The hidden support dialog's "Log" is for the maker's staff, in English
    // in every language.
    if (text == QLatin1String("Log")) {
        return true;
    }
    int depth = 0;
    for (const QChar c : text) {
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && c.unicode() < 128 && c.isLetter()) {
            return false;
        }
    }
    return true;
}

QString sizes(QSizeF needed, QSizeF room) {
    return QString("needs %1x%2, has %3x%4")
        .arg(needed.width(), 0, 'f', 1)
        .arg(needed.height(), 0, 'f', 1)
        .arg(room.width(), 0, 'f', 1)
        .arg(room.height(), 0, 'f', 1);
}

bool exceeds(QSizeF needed, QSizeF room) {
    return needed.width() > room.width() + tolerance || needed.height() > room.height() + tolerance;
}

// What a text needs beyond its frame, or empty.
QString textFault(const QWidget& widget) {
    if (const auto* field = qobject_cast<const MiddleAlignedTextField*>(&widget)) {
        const QRectF title = field->titleRect();
        const QSizeF room(title.width() - field->leftPadding() - field->rightPadding(),
                          title.height());
        const QSizeF needed = field->textSize(title.width());
        if (exceeds(needed, room)) {
            return sizes(needed, room);
        }
        // A wrapping text breaks where its script lets it (between words,
        // between most Chinese or Japanese characters): a piece wider than the
        // line is cut whatever the height.
        if (field->wraps()) {
            const QString text = field->text();
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
            qsizetype start = 0;
            for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
                const QString piece = text.mid(start, at - start).trimmed();
                start = at;
                const double width = kit::boundingRect(piece, field->font()).width();
                if (width > room.width() + tolerance) {
                    return QString("\"%1\" cannot wrap and needs %2 of the line's %3")
                        .arg(piece)
                        .arg(width, 0, 'f', 1)
                        .arg(room.width(), 0, 'f', 1);
                }
            }
        }
        return {};
    }
    if (const auto* button = qobject_cast<const Button*>(&widget)) {
        if (button->title().isEmpty()) {
            return {};
        }
        const kit::IntrinsicSize size = button->intrinsicContentSize();
        const QSizeF needed(size.width.value_or(0), size.height.value_or(0));
        return exceeds(needed, button->frame().size()) ? sizes(needed, button->frame().size())
                                                       : QString();
    }
    if (const auto* policy = qobject_cast<const PolicyLabel*>(&widget)) {
        // As the label itself lays the text out at its width.
        const auto* document = policy->label().findChild<QTextDocument*>();
        if (document == nullptr) {
            return QStringLiteral("no text laid out");
        }
        const QSizeF needed(document->idealWidth(), document->size().height());
        const QSizeF room = policy->label().contentsRect().size();
        return exceeds(needed, room) ? sizes(needed, room) : QString();
    }
    return {};
}

// Every text shown in the window that needs more room than its frame gives,
// and every view shown that reaches out of the window or out of its parent.
QStringList layoutFaults(const QWidget& window) {
    QStringList faults;
    const QRect inside = window.rect();
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->size().isEmpty()) {
            continue;
        }
        const QRect placed(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (!inside.contains(placed)) {
            faults << QString("%1 leaves the window: %2,%3 %4x%5")
                          .arg(describe(*widget))
                          .arg(placed.x())
                          .arg(placed.y())
                          .arg(placed.width())
                          .arg(placed.height());
        }
        // A widget shows only inside its parent: the rest is cut away.
        if (const QWidget* parent = widget->parentWidget();
            parent != nullptr && parent != &window &&
            !parent->rect().contains(QRect(widget->pos(), widget->size()))) {
            faults << QString("%1 leaves %2: %3,%4 %5x%6 in %7x%8")
                          .arg(describe(*widget), describe(*parent))
                          .arg(widget->x())
                          .arg(widget->y())
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(parent->width())
                          .arg(parent->height());
        }
        if (const QString fault = textFault(*widget); !fault.isEmpty()) {
            faults << QString("%1 is cut: %2").arg(describe(*widget), fault);
        }
        if (isPseudoLanguage() && !isPseudoLocalized(shownText(*widget))) {
            faults << QString("%1 skipped translation").arg(describe(*widget));
        }
    }
    return faults;
}

std::string joined(const QStringList& faults) {
    return faults.join("\n").toStdString();
}

void expectFits(const QWidget& window, const char* phase) {
    const QStringList faults = layoutFaults(window);
    EXPECT_TRUE(faults.isEmpty()) << phase << ":\n" << joined(faults);
}

// Where the label draws each of its links, in its own coordinates.
std::vector<QRectF> linkRects(const PolicyLabel& policy) {
    std::vector<QRectF> rects;
    const auto* document = policy.label().findChild<QTextDocument*>();
    if (document == nullptr) {
        return rects;
    }
    const QPointF origin = policy.label().contentsRect().topLeft();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QRectF blockRect = document->documentLayout()->blockBoundingRect(block);
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            if (!part.charFormat().isAnchor()) {
                continue;
            }
            const int start = part.position() - block.position();
            const int end = start + part.length();
            const QTextLine line = layout->lineForTextPosition(start);
            const double from = line.cursorToX(start);
            const double to = line.cursorToX(end);
            rects.emplace_back(QPointF(origin.x() + blockRect.x() + std::min(from, to),
                                       origin.y() + blockRect.y() + line.y()),
                               QSizeF(std::abs(to - from), line.height()));
        }
    }
    return rects;
}

class LanguageLayoutTest : public testing::Test, protected testing_support::ScriptedWindow {
protected:
    static void SetUpTestSuite() { applyInterfaceDirection(); }

    void SetUp() override {
        open("language", testSecond, {}, [](auto, const auto&) {});
    }

    void TearDown() override { close(); }

    bool waitFor(InstallerState::Kind kind) {
        return runMainQueueUntil([&] {
            const auto state = installer->state();
            return state && state->kind() == kind;
        });
    }
    // Until the fades and moves are over.
    void settle() {
        const auto until = Clock::now() + std::chrono::milliseconds(1000);
        runMainQueueUntil([&] { return Clock::now() >= until; });
        controller->layout().layoutSubtreeIfNeeded();
    }
    Dialog* shownDialog() const {
        for (auto* mask : controller->findChildren<components::MaskView*>()) {
            if (mask->isShowed()) {
                for (auto* dialog : mask->findChildren<Dialog*>()) {
                    return dialog;
                }
            }
        }
        return nullptr;
    }
    void clickInstall() {
        controller->clickButton();
        ASSERT_TRUE(waitFor(InstallerState::Kind::downloading));
    }
    void savePicture(const std::string& phase) { savePictureOf(window, phase); }
    static void savePictureOf(QWidget& widget, const std::string& phase) {
        const std::filesystem::path folder = TAVO_GALLERY_DIR;
        std::filesystem::create_directories(folder);
        const auto file = folder / ("language_" + language().toStdString() + "_" + phase + ".png");
        widget.grab().save(QString::fromStdString(file.string()));
    }
};

} // namespace

TEST_F(LanguageLayoutTest, TheRunIsInTheRequestedLanguageAndItsDirection) {
    if (!requestedLanguage().isEmpty()) {
        EXPECT_EQ(language(), requestedLanguage());
    }
    EXPECT_EQ(controller->layoutDirection(), interfaceDirection(language()));
    EXPECT_EQ(window.layoutDirection(), QLocale(language()).textDirection());
}

TEST_F(LanguageLayoutTest, TheReadyWindowShowsTheWholeConsentLineOnAtMostTwoCentredLines) {
    settle();
    expectFits(window, "ready");

    PolicyLabel& policy = controller->policyLabel();
    const QRect line(policy.mapTo(controller, QPoint(0, 0)), policy.size());
    EXPECT_GE(line.left(), policyMargin);
    EXPECT_LE(line.right() + 1, controller->width() - policyMargin);
    EXPECT_NEAR(line.center().x() + 0.5, controller->width() / 2.0, 1);
    EXPECT_EQ(line.bottom() + 1, controller->height() - 20);
    EXPECT_LE(policy.lineCount(policy.width()), 2);

    // Both names are links, each whole on one line, apart from each other
    // and inside the line.
    const std::vector<QRectF> links = linkRects(policy);
    ASSERT_EQ(links.size(), 2U) << policy.text().toStdString();
    const QRectF bounds(QPointF(0, 0), QSizeF(policy.size()));
    for (const QRectF& link : links) {
        EXPECT_GT(link.width(), 0);
        EXPECT_TRUE(bounds.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(link))
            << link.x() << "," << link.y() << " " << link.width() << "x" << link.height();
    }
    EXPECT_FALSE(links[0].adjusted(tolerance, 0, -tolerance, 0).intersects(links[1]))
        << "the links overlap";
    savePicture("ready");
}

TEST_F(LanguageLayoutTest, DownloadingInstallingAndFinishedFit) {
    // Files the failed launch would reveal are kept from the desktop.
    testing_support::OpenedLinks ignored;
    steps->launchSucceeds = false;
    steps->closeGate();
    clickInstall();
    // The widest status line: three digits.
    downloads->last().progress(1.0);
    settle();
    expectFits(window, "downloading");
    savePicture("downloading");

    downloads->last().succeed("archive");
    ASSERT_TRUE(waitFor(InstallerState::Kind::installing));
    settle();
    expectFits(window, "installing");

    steps->openGate();
    ASSERT_TRUE(waitFor(InstallerState::Kind::installed));
    settle();
    ASSERT_TRUE(controller->isInstalled());
    expectFits(window, "finished");
    savePicture("finished");

    // "Get Started" fails to launch too, and counts down from five.
    controller->clickButton();
    ASSERT_TRUE(controller->isCountingDown());
    controller->layout().layoutSubtreeIfNeeded();
    expectFits(window, "counting down");
}

TEST_F(LanguageLayoutTest, TheCountdownAfterTheLaunchFits) {
    clickInstall();
    downloads->last().succeed("archive");
    ASSERT_TRUE(runMainQueueUntil([&] { return controller->isCountingDown(); }));
    settle();
    expectFits(window, "counting down");
    savePicture("counting_down");

    // The last second, in the language's form for one ("1 Sekunde").
    ASSERT_TRUE(runMainQueueUntil(
        [&] { return controller->progressLabel().text() == window_texts::countdown(1); }));
    expectFits(window, "counting down the last second");
    savePicture("counting_down_1");
    const std::map<QString, QString> lastSecond{{"en", "after 1 second."},
                                                {"de", "in 1 Sekunde "},
                                                {"fr", "dans 1 seconde."},
                                                {"ru", "через 1 секунду."},
                                                {"pl", "za 1 sekundę."}};
    if (const auto expected = lastSecond.find(language()); expected != lastSecond.end()) {
        EXPECT_TRUE(controller->progressLabel().text().contains(expected->second))
            << controller->progressLabel().text().toStdString();
    }
}

TEST_F(LanguageLayoutTest, TheStatusLineWritesThePercentageAsTheLanguageDoes) {
    clickInstall();
    downloads->last().progress(0.425);
    settle();
    const QString shown = controller->progressLabel().text();
    EXPECT_EQ(shown, window_texts::downloading(42));
    // A few languages by hand; the others through their locale.
    const std::map<QString, QString> percent{
        {"en", "42%"}, {"de", "42\u00A0%"}, {"fr", "42\u00A0%"}, {"tr", "%42"}, {"ja", "42%"}};
    const auto expected = percent.find(language());
    EXPECT_TRUE(
        shown.endsWith(expected != percent.end()
                           ? expected->second
                           : support::percentText(42, support::StringTables::main().locale())))
        << shown.toStdString();
    expectFits(window, "downloading 42");
    savePicture("downloading_42");
}

TEST_F(LanguageLayoutTest, TheLinesOfADownloadWaitingForTheNetworkFit) {
    clickInstall();
    downloads->last().progress(0.375);
    settle();
    const struct {
        kit::NetworkStatus::Reachability reported;
        const char* english;
        const char* phase;
    } waits[] = {
        {kit::NetworkStatus::Reachability::offline, "Waiting for the network…",
         "waiting_for_the_network"},
        {kit::NetworkStatus::Reachability::portal,
         "Sign in to the network in your web browser to continue", "waiting_for_a_sign_in"},
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.phase);
        network->report(wait.reported);
        ASSERT_TRUE(runMainQueueUntil([&] {
            return controller->progressLabel().text() ==
                   support::localized(QString::fromUtf8(wait.english));
        }));
        settle();
        const QString shown = controller->progressLabel().text();
        if (isPseudoLanguage()) {
            EXPECT_TRUE(isPseudoLocalized(shown)) << shown.toStdString();
        } else if (language() != "en") {
            EXPECT_NE(shown, QString::fromUtf8(wait.english)) << "not translated";
        }
        EXPECT_EQ(controller->progressBar().progress(), 37.5) << "the bar keeps its value";
        expectFits(window, wait.phase);
        savePicture(wait.phase);
    }
}

TEST_F(LanguageLayoutTest, TheMenusAreTranslatedAndPictured) {
    QMainWindow holder;
    QMenuBar* bar = buildMainMenu(holder, appDelegate);
    holder.setMenuBar(bar);
    components::localizeStringsWithTableName(*bar, std::nullopt);
    QStringList untranslated;
    int number = 0;
    for (QAction* entry : bar->actions()) {
        QMenu* menu = entry->menu();
        ASSERT_NE(menu, nullptr) << entry->text().toStdString();
        QStringList titles{menu->title()};
        for (const QAction* item : menu->actions()) {
            if (!item->isSeparator()) {
                titles << item->text();
            }
        }
        for (const QString& title : titles) {
            if (isPseudoLanguage() && !isPseudoLocalized(title)) {
                untranslated << title;
            }
        }
        menu->resize(menu->sizeHint());
        savePictureOf(*menu, "menu_" + std::to_string(++number));
    }

    // The About box of the application menu.
    bar->actions().front()->menu()->actions().front()->trigger();
    QMessageBox* about = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(shown); box != nullptr && box->isVisible()) {
            about = box;
        }
    }
    ASSERT_NE(about, nullptr);
    for (const QString& text :
         {about->windowTitle(), about->text(), about->button(QMessageBox::Ok)->text()}) {
        if (isPseudoLanguage() && !isPseudoLocalized(text)) {
            untranslated << text;
        }
    }
    savePictureOf(*about, "about");
    about->close();
    EXPECT_EQ(untranslated, QStringList());
}

// One dialog of each kind the window shows, by name.
class LanguageDialogTest : public LanguageLayoutTest,
                           public testing::WithParamInterface<std::string> {
protected:
    void showDialog(const std::string& name) {
        if (name == "error") {
            steps->unarchiveSucceeds = false;
            clickInstall();
            downloads->last().succeed("archive");
        } else if (name == "disk_full") {
            clickInstall();
            kit::DownloadOutcome full;
            full.error = kit::DownloadError{kit::DownloadError::Kind::diskFull, ENOSPC,
                                            "No space left on device", 1'234'567'890};
            downloads->last().completion(full);
        } else if (name == "proxy_sign_in") {
            clickInstall();
            kit::DownloadOutcome refused;
            refused.error = kit::DownloadError{kit::DownloadError::Kind::proxy, 56,
                                               "CONNECT tunnel failed, response 407"};
            refused.error->proxy = kit::ProxyFailure{kit::ProxyFailure::Kind::signInRefused,
                                                     "http://proxy.corp.example.com:3128",
                                                     "proxy.corp.example.com:3128", 407};
            downloads->last().completion(refused);
        } else if (name == "pac_unreadable") {
            clickInstall();
            kit::DownloadOutcome unread;
            unread.error = kit::DownloadError{kit::DownloadError::Kind::proxy, 0,
                                              "The PAC file could not be read"};
            unread.error->proxy =
                kit::ProxyFailure{kit::ProxyFailure::Kind::pacUnreadable,
                                  "http://wpad.corp.example.com/proxy.pac", "", 0, "status 404"};
            downloads->last().completion(unread);
        } else if (name == "warning") {
            steps->moveOutcomes = {MoveOutcome::Kind::pending};
            clickInstall();
            downloads->last().succeed("archive");
        } else if (name == "channel_identifier") {
            controller->showChannelIdentifier();
        } else if (name == "invalid_identifier") {
            controller->showChannelIdentifier();
            Dialog* dialog = shownDialog();
            ASSERT_NE(dialog, nullptr);
            auto* field = qobject_cast<MiddleAlignedTextField*>(dialog->accessoryView());
            ASSERT_NE(field, nullptr);
            field->editor()->selectAll();
            QTest::keyClicks(field->editor(), "123");
            QTest::keyClick(field->editor(), Qt::Key_Return);
        } else if (name == "quit_confirmation") {
            quitConfirmation = makeQuitConfirmation({});
            components::ModalPresentation::presentAsModalDialogIn(*quitConfirmation, &window, true);
        } else {
            FAIL() << "no dialog " << name;
        }
    }

    std::unique_ptr<Dialog> quitConfirmation;
};

TEST_P(LanguageDialogTest, TheDialogFitsTheWindowAndEveryTextItsFrame) {
    showDialog(GetParam());
    ASSERT_TRUE(runMainQueueUntil([&] { return shownDialog() != nullptr; }));
    settle();
    Dialog& dialog = *shownDialog();
    EXPECT_LE(dialog.height(), controller->height());
    expectFits(window, GetParam().c_str());
    savePicture(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, LanguageDialogTest,
                         testing::Values("error", "disk_full", "proxy_sign_in", "pac_unreadable",
                                         "warning", "channel_identifier", "invalid_identifier",
                                         "quit_confirmation"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// Reading order in a right-to-left language: the sentences that start with
// the Latin "Tavo" read right to left all the same.

namespace {

// How dark a pixel is drawn, 0 to 255.
int ink(QRgb pixel) {
    return 255 - qGray(pixel);
}

// The rows of a picture of text that carry ink, as lines: [top, bottom).
std::vector<std::pair<int, int>> inkLines(const QImage& picture) {
    std::vector<std::pair<int, int>> lines;
    int top = -1;
    for (int y = 0; y <= picture.height(); ++y) {
        bool inked = false;
        for (int x = 0; y < picture.height() && x < picture.width() && !inked; ++x) {
            inked = ink(picture.pixel(x, y)) > 110;
        }
        if (inked && top < 0) {
            top = y;
        } else if (!inked && top >= 0) {
            if (y - top >= 3) {
                lines.emplace_back(top, y);
            }
            top = -1;
        }
    }
    return lines;
}

// The inked columns of a line, as runs of columns: [left, right).
std::vector<std::pair<int, int>> inkColumns(const QImage& picture, std::pair<int, int> line) {
    std::vector<std::pair<int, int>> runs;
    int left = -1;
    for (int x = 0; x <= picture.width(); ++x) {
        bool inked = false;
        for (int y = line.first; x < picture.width() && y < line.second && !inked; ++y) {
            inked = ink(picture.pixel(x, y)) > 110;
        }
        if (inked && left < 0) {
            left = x;
        } else if (!inked && left >= 0) {
            runs.emplace_back(left, x);
            left = -1;
        }
    }
    return runs;
}

// How far a small picture is from the part of a line of a larger one that
// ends at right (give or take two pixels): 0 for a perfect match, 1 for ink
// where the small one has none or none where it has.
double mismatchEndingAt(const QImage& picture, std::pair<int, int> line, const QImage& word,
                        int right) {
    double energy = 0;
    for (int v = 0; v < word.height(); ++v) {
        for (int u = 0; u < word.width(); ++u) {
            energy += ink(word.pixel(u, v)) * ink(word.pixel(u, v));
        }
    }
    double best = std::numeric_limits<double>::max();
    for (int x = right - word.width() - 2; x <= right - word.width() + 2; ++x) {
        for (int y = line.first - 3; y <= line.second + 3 - word.height(); ++y) {
            double difference = 0;
            for (int v = 0; v < word.height(); ++v) {
                for (int u = 0; u < word.width(); ++u) {
                    const QPoint at(x + u, y + v);
                    const int shown = picture.rect().contains(at) ? ink(picture.pixel(at)) : 0;
                    const int d = shown - ink(word.pixel(u, v));
                    difference += d * d;
                }
            }
            best = std::min(best, difference);
        }
    }
    return energy > 0 ? best / (2 * energy) : 1.0;
}

// What is wrong with the reading order of a sentence that starts with "Tavo"
// and ends with a full stop, drawn by a label: read right to left, "Tavo" is
// at the right end of the first line and the full stop the left-most glyph of
// the last.
QString rightToLeftFault(const QImage& picture, const QFont& font, const QColor& color) {
    const std::vector<std::pair<int, int>> lines = inkLines(picture);
    if (lines.empty()) {
        return QStringLiteral("no text drawn");
    }
    // "Tavo" alone, as the same kind of label draws it, on white.
    MiddleAlignedTextField alone;
    alone.setEditable(false);
    alone.setBordered(false);
    alone.setText(QStringLiteral("Tavo"));
    alone.setFont(font);
    alone.setTextColor(color);
    const kit::IntrinsicSize size = alone.intrinsicContentSize();
    alone.resize(static_cast<int>(std::ceil(size.width.value_or(0))) + 4,
                 static_cast<int>(std::ceil(size.height.value_or(0))) + 4);
    QImage drawn(alone.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    alone.render(&drawn);
    const auto wordLines = inkLines(drawn);
    const auto wordColumns = wordLines.empty() ? std::vector<std::pair<int, int>>{}
                                               : inkColumns(drawn, wordLines.front());
    if (wordColumns.empty()) {
        return QStringLiteral("\"Tavo\" alone draws nothing");
    }
    const QImage word = drawn.copy(wordColumns.front().first, wordLines.front().first,
                                   wordColumns.back().second - wordColumns.front().first,
                                   wordLines.front().second - wordLines.front().first);

    QStringList faults;
    const int firstEnd = inkColumns(picture, lines.front()).back().second;
    if (const double mismatch = mismatchEndingAt(picture, lines.front(), word, firstEnd);
        mismatch > 0.2) {
        faults << QString("the first line does not end with \"Tavo\" (mismatch %1)")
                      .arg(mismatch, 0, 'f', 2);
    }
    const auto last = lines.back();
    const auto lastColumns = inkColumns(picture, last);
    const auto leftmost = lastColumns.front();
    int top = last.second;
    for (int x = leftmost.first; x < leftmost.second; ++x) {
        for (int y = last.first; y < last.second; ++y) {
            if (ink(picture.pixel(x, y)) > 110) {
                top = std::min(top, y);
            }
        }
    }
    // A full stop: a dot, low on the line.
    const bool dot = leftmost.second - leftmost.first <= 4 && last.second - top <= 4 &&
                     top > last.first + (last.second - last.first) / 2;
    if (!dot) {
        faults << QString("the left-most glyph of the last line is no full stop: %1 px wide, "
                          "%2 of the line's %3 px high")
                      .arg(leftmost.second - leftmost.first)
                      .arg(last.second - top)
                      .arg(last.second - last.first);
    }
    return faults.join("; ");
}

} // namespace

namespace {

// Reads the label's picture in the window as a right-to-left reader would.
void expectReadsRightToLeft(QWidget& window, const MiddleAlignedTextField& label) {
    ASSERT_TRUE(label.text().startsWith("Tavo")) << label.text().toStdString();
    ASSERT_TRUE(label.text().endsWith('.')) << label.text().toStdString();
    const QRect where(label.mapTo(&window, QPoint(0, 0)), label.size());
    const QString fault =
        rightToLeftFault(window.grab(where).toImage(), label.font(), label.textColor());
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString() << "\n" << label.text().toStdString();
}

} // namespace

TEST_F(LanguageLayoutTest, TheWarningReadsInTheInterfacesDirection) {
    if (interfaceDirection(language()) != Qt::RightToLeft) {
        GTEST_SKIP() << "a left-to-right language";
    }
    steps->moveOutcomes = {MoveOutcome::Kind::pending};
    clickInstall();
    downloads->last().succeed("archive");
    ASSERT_TRUE(runMainQueueUntil([&] { return shownDialog() != nullptr; }));
    settle();
    const auto labels = shownDialog()->findChildren<MiddleAlignedTextField*>();
    const auto warning = std::ranges::find_if(labels, [](const MiddleAlignedTextField* label) {
        return label->text().startsWith("Tavo");
    });
    ASSERT_NE(warning, labels.end());
    expectReadsRightToLeft(window, **warning);
}

TEST_F(LanguageLayoutTest, TheCountdownReadsInTheInterfacesDirection) {
    if (interfaceDirection(language()) != Qt::RightToLeft) {
        GTEST_SKIP() << "a left-to-right language";
    }
    clickInstall();
    downloads->last().succeed("archive");
    ASSERT_TRUE(runMainQueueUntil([&] { return controller->isCountingDown(); }));
    settle();
    expectReadsRightToLeft(window, controller->progressLabel());
}

TEST_F(LanguageLayoutTest, TheCountdownAfterGetStartedReadsInTheInterfacesDirection) {
    if (interfaceDirection(language()) != Qt::RightToLeft) {
        GTEST_SKIP() << "a left-to-right language";
    }
    testing_support::OpenedLinks ignored;
    steps->launchSucceeds = false;
    clickInstall();
    downloads->last().succeed("archive");
    ASSERT_TRUE(waitFor(InstallerState::Kind::installed));
    settle();
    // "Get Started" fails to launch too: the success line counts down, drawn
    // through the picture its shimmer left on it.
    controller->clickButton();
    ASSERT_TRUE(controller->isCountingDown());
    controller->layout().layoutSubtreeIfNeeded();
    expectReadsRightToLeft(window, controller->succeededLabel());
}

// The fonts the window draws with.

namespace {

// The texts of the language's translation file (the English keys for
// English).
QStringList translatedTexts(const QString& name) {
    const bool english = name == QLatin1String("en");
    QFile file(name == pseudoLanguage ? QString(TAVO_PSEUDO_TRANSLATION)
                                      : QString(TAVO_TRANSLATIONS_DIR) + "/" +
                                            (english ? QString("de") : name) + ".ts");
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList texts;
    QXmlStreamReader xml(&file);
    const QString wanted = english ? QStringLiteral("source") : QStringLiteral("translation");
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == wanted) {
            // Plural forms come as elements of their own.
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return texts;
}

// The characters of the text that no font, the given one or a fallback,
// has a glyph for: they would show as empty boxes.
QSet<char32_t> missingGlyphs(const QString& text, const QFont& font) {
    QSet<char32_t> missing;
    for (const char32_t character : text.toUcs4()) {
        const auto category = QChar::category(character);
        if (QChar::isSpace(character) || category == QChar::Other_Control ||
            category == QChar::Other_Format) {
            continue;
        }
        const QString alone = QString::fromUcs4(&character, 1);
        QTextLayout layout(alone, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            for (const quint32 glyph : run.glyphIndexes()) {
                if (glyph == 0) {
                    missing.insert(character);
                }
            }
        }
    }
    return missing;
}

} // namespace

TEST(LanguageGlyphs, ACharacterNoFontHasIsFound) {
    // A Tangut ideograph: no font of the window's has it.
    const char32_t tangut = 0x17000;
    EXPECT_EQ(missingGlyphs(QString::fromUcs4(&tangut, 1) + "Tavo", components::systemFont(12)),
              QSet<char32_t>{tangut});
}

TEST(LanguageGlyphs, EveryCharacterOfTheTranslationHasAGlyphInTheWindowsFonts) {
    const QStringList texts = translatedTexts(language());
    ASSERT_FALSE(texts.isEmpty()) << "no translation file for " << language().toStdString();
    // The weights the window and its dialogs draw with.
    for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold}) {
        const QFont font = components::systemFont(12, weight);
        QStringList faults;
        for (const QString& text : texts) {
            for (const char32_t character : missingGlyphs(text, font)) {
                faults << QString("U+%1 of \"%2\"")
                              .arg(static_cast<uint>(character), 4, 16, QChar('0'))
                              .arg(text);
            }
        }
        EXPECT_EQ(faults, QStringList()) << "weight " << weight << ":\n" << joined(faults);
    }
}

#include "LanguageLayoutTest.moc"
