#include "app/AppDelegate.h"
#include "app/InstallerWindow.h"
#include "app/InterfaceDirection.h"
#include "app/PolicyLabel.h"
#include "app/QuitConfirmation.h"
#include "app/ViewController.h"
#include "components/Appearance.h"
#include "components/Button.h"
#include "components/Dialog.h"
#include "components/MaskView.h"
#include "components/MiddleAlignedTextField.h"
#include "components/ModalPresentation.h"
#include "components/ProgressBar.h"
#include "components/ShimmeringLabel.h"
#include "engine/Installer.h"
#include "kit/Termination.h"
#include "support/EngineFakes.h"
#include "support/MainQueue.h"
#include "support/OpenedLinks.h"
#include "support/ScriptedWindow.h"
#include "support/StringTables.h"
#include "support/TestFolders.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <QXmlStreamReader>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

// The window in the interface language of this run, picked from LANGUAGE as
// the installer picks it (the build runs this program once per shipped
// language): every phase of the window and every dialog is laid out, and each
// text must fit its frame, each view lie inside the window. Pictures of the
// phases and of every dialog go to gallery/, language_<language>_<phase>.png.

using components::Button;
using components::Dialog;
using components::MiddleAlignedTextField;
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

QString describe(const QWidget& widget) {
    QString text;
    if (const auto* field = qobject_cast<const MiddleAlignedTextField*>(&widget)) {
        text = field->text();
    } else if (const auto* button = qobject_cast<const Button*>(&widget)) {
        text = button->title();
    } else if (const auto* policy = qobject_cast<const PolicyLabel*>(&widget)) {
        QTextDocument document;
        document.setHtml(policy->text());
        text = document.toPlainText();
    }
    return QString("%1 \"%2\"").arg(widget.metaObject()->className(), text);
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
        return exceeds(needed, room) ? sizes(needed, room) : QString();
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
    void savePicture(const std::string& phase) {
        const std::filesystem::path folder = TAVO_GALLERY_DIR;
        std::filesystem::create_directories(folder);
        const auto file = folder / ("language_" + language().toStdString() + "_" + phase + ".png");
        window.grab().save(QString::fromStdString(file.string()));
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
                         testing::Values("error", "disk_full", "proxy_sign_in", "warning",
                                         "channel_identifier", "invalid_identifier",
                                         "quit_confirmation"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The fonts the window draws with.

namespace {

// The texts of the language's translation file (the English keys for
// English).
QStringList translatedTexts(const QString& name) {
    const bool english = name == QLatin1String("en");
    QFile file(QString(TAVO_TRANSLATIONS_DIR) + "/" + (english ? QString("de") : name) + ".ts");
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList texts;
    QXmlStreamReader xml(&file);
    const QString wanted = english ? QStringLiteral("source") : QStringLiteral("translation");
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == wanted) {
            texts << xml.readElementText();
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
