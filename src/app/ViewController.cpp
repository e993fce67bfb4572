#include "ViewController.h"

#include "AppDelegate.h"
#include "PolicyLabel.h"

#include "components/Appearance.h"
#include "components/AssetImage.h"
#include "components/Button.h"
#include "components/Dialog.h"
#include "components/Fade.h"
#include "components/ImageView.h"
#include "components/MiddleAlignedTextField.h"
#include "components/ModalPresentation.h"
#include "components/ProgressBar.h"
#include "components/ShimmeringLabel.h"
#include "components/ShowInFinder.h"
#include "components/Then.h"
#include "components/Timing.h"
#include "engine/Installer.h"
#include "kit/Bundle.h"
#include "kit/Dispatch.h"
#include "kit/ExtendedAttributes.h"
#include "kit/Termination.h"
#include "kit/ui/AnimationGroup.h"
#include "kit/ui/TextBounds.h"
#include "kit/ui/View.h"
#include "support/ChannelIdentifier.h"
#include "support/Environment.h"
#include "support/HelpLink.h"
#include "support/Localized.h"
#include "support/Log.h"
#include "support/Palette.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using components::Button;
using components::colorOf;
using components::devicePixel;
using components::Dialog;
using components::Fade;
using components::MiddleAlignedTextField;
using components::ModalPresentation;
using components::ShimmeringLabel;
using components::systemFont;
using components::then;
using engine::InstallerState;
using kit::priority;
using support::localized;
using ButtonState = Button::State;
using Content = Button::ColorableContent;
using Key = analytics::DataTracker::ParameterKey;

namespace {

const QString carriageReturn = QStringLiteral("\r");
const QString escape = QStringLiteral("\x1b");

// The keys of the window's texts: the English texts themselves.
const char* const downloadingKey = "Downloading…";
const char* const countdownKey =
    "Tavo is installed successfully and the Tavo installer will exit automatically after %d "
    "seconds.";

// "%d" of a translated text takes the number; the string tables fill only "%@".
QString withNumber(const QString& text, int number) {
    QString result = text;
    const qsizetype at = result.indexOf(QStringLiteral("%d"));
    if (at >= 0) {
        result.replace(at, 2, QString::number(number));
    }
    return result;
}

// The error dialog's message for a disk without room, with the space to free
// in the user's own units ("1.2 GB").
QString diskFullText(std::uint64_t bytesNeeded) {
    if (bytesNeeded == 0) {
        return localized("There is not enough disk space to install Tavo. Free up some space "
                         "and try again.");
    }
    // The number and its unit stay on one line, in their own order also within
    // a right-to-left sentence (a left-to-right isolate).
    const QString size =
        QChar(0x2066) +
        QLocale::system()
            .formattedDataSize(static_cast<qint64>(bytesNeeded), 1, QLocale::DataSizeSIFormat)
            .replace(u' ', QChar::Nbsp) +
        QChar(0x2069);
    return localized("There is not enough disk space to install Tavo. Free up %@ and try again.",
                     {size});
}

// The failure as the log states it.
std::string failureDescription(const InstallerState& state) {
    if (const auto needed = state.diskSpaceNeeded()) {
        return state.message() + ": " + std::to_string(*needed) + " more bytes are needed";
    }
    return state.message();
}

void showBackground(components::ImageView& view, const std::optional<QPixmap>& background) {
    if (!background) {
        Log::error("The bundle has no Background picture");
    }
    // Drawn at the content's size, which is the picture's own.
    view.setPixmap(background.value_or(QPixmap()));
}

} // namespace

ViewController::ViewController() : ViewController(Dependencies{}) {}

engine::Installer& ViewController::installer() {
    // The shared engine (and its HTTP client) is made when first needed, not
    // before the window's first paint.
    return injectedInstaller_ != nullptr ? *injectedInstaller_ : engine::Installer::shared();
}

ViewController::ViewController(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), injectedInstaller_(dependencies.installer),
      bundle_(dependencies.bundle.empty() ? kit::Bundle::main().path() : dependencies.bundle),
      second_(dependencies.second), track_(std::move(dependencies.track)),
      appDelegate_(dependencies.appDelegate),
      backgroundDrawing_(std::move(dependencies.background)), countdown_(dependencies.second, this),
      layout_(*this) {
    scheduler_ = std::move(dependencies.scheduler);
    setFixedSize(contentSize);
    viewDidLoad();
}

ViewController::~ViewController() = default;

// Views, each made on first use and then kept.

MiddleAlignedTextField& ViewController::titleLabel() {
    if (titleLabel_ == nullptr) {
        titleLabel_ = then(MiddleAlignedTextField::label(localized("Tavo Installer"), this),
                           [](MiddleAlignedTextField& label) {
                               label.setFont(systemFont(12));
                               label.setTextColor(colorOf(support::themeGray53));
                               label.setAlignment(kit::TextAlignment::Center);
                           });
    }
    return *titleLabel_;
}

components::ImageView& ViewController::imageView() {
    if (imageView_ == nullptr) {
        imageView_ = then(new components::ImageView(this), [this](components::ImageView& view) {
            // A picture still being drawn is taken when the view is first
            // shown: the drawing goes on while the window is set up.
            if (!backgroundDrawing_) {
                showBackground(view, components::assetImage("Background"));
            }
            view.setCanMoveWindow(true);
        });
    }
    return *imageView_;
}

MiddleAlignedTextField& ViewController::sloganLabel() {
    if (sloganLabel_ == nullptr) {
        slogan_ = QStringLiteral("Empower Your PDFs with the Ultimate AI PDF Editor.");
        sloganLabel_ = then(MiddleAlignedTextField::wrappingLabel(localized(slogan_), this),
                            [](MiddleAlignedTextField& label) {
                                label.setFont(systemFont(12));
                                label.setTextColor(colorOf(support::themeGray136));
                                label.setAlignment(kit::TextAlignment::Center);
                            });
    }
    return *sloganLabel_;
}

kit::View& ViewController::buttonView() {
    if (buttonView_ == nullptr) {
        buttonView_ = new kit::View(this);
    }
    return *buttonView_;
}

Button& ViewController::button() {
    if (button_ == nullptr) {
        button_ = then(new Button(&buttonView()), [this](Button& button) {
            // The font comes before the title, which is measured in it.
            button.setFont(systemFont(14, QFont::DemiBold));
            button.setTitle(localized("Install"));
            button.setImagePosition(Button::ImagePosition::noImage);
            connect(&button, &Button::clicked, this, &ViewController::clickButton);
            button.setColor(QColor(Qt::white), Content::title, ButtonState::normal);
            button.setColor(colorOf(support::themeAccent()), Content::background,
                            ButtonState::normal);
            button.setColor(QColor(86, 83, 239), Content::background,
                            {ButtonState::hover, ButtonState::pressed, ButtonState::selected});
            QColor disabled(121, 126, 254);
            disabled.setAlphaF(0.25F);
            button.setColor(disabled, Content::background, ButtonState::disabled);
            button.setScale(1.02, ButtonState::hover);
            button.setIgnoresMultiClick(true);
            button.setCornerRadius(8);
            button.setExtraIntrinsicSize(QSizeF(10, 0));
        });
    }
    return *button_;
}

kit::View& ViewController::progressView() {
    makeProgressArea();
    return *progressView_;
}

components::ProgressBar& ViewController::progressBar() {
    makeProgressArea();
    return *progressBar_;
}

ShimmeringLabel& ViewController::progressLabel() {
    makeProgressArea();
    return *progressLabel_;
}

void ViewController::makeProgressArea() {
    if (progressView_ != nullptr) {
        return;
    }
    progressView_ = then(new kit::View(this), [](kit::View& view) {
        view.layer().setMasksToBounds(false);
        view.setAlphaValue(0.0);
        view.hide();
    });
    // Under the button, which turns into the bar when the installation starts.
    progressView_->stackUnder(&buttonView());
    progressBar_ =
        then(new components::ProgressBar(progressView_), [](components::ProgressBar& bar) {
            bar.setCornerRadius(8);
            bar.setGradient(true);
        });
    progressLabel_ = then(ShimmeringLabel::wrappingLabel(localized(downloadingKey), progressView_),
                          [](ShimmeringLabel& label) {
                              label.setFont(systemFont(14));
                              label.setTextColor(Qt::black);
                              label.setAlignment(kit::TextAlignment::Center);
                          });
    makeProgressLayout();
}

ShimmeringLabel& ViewController::succeededLabel() {
    if (succeededLabel_ == nullptr) {
        // Only the finished layout asks for it: it joins the window then.
        succeededLabel_ = then(ShimmeringLabel::label(localized("Installation Succeeded"), this),
                               [](ShimmeringLabel& label) {
                                   label.setFont(systemFont(14));
                                   label.setTextColor(Qt::black);
                                   label.setAlphaValue(0.0);
                                   label.hide();
                               });
    }
    return *succeededLabel_;
}

PolicyLabel& ViewController::policyLabel() {
    if (policyLabel_ == nullptr) {
        policyLabel_ = then(new PolicyLabel(this), [this](PolicyLabel& label) {
            label.label().setFont(kit::fontAtLayerScale(systemFont(10), label.label()));
            label.setText(policyText());
        });
    }
    return *policyLabel_;
}

// Loading and showing.

void ViewController::viewDidLoad() {
    button();
    // Later views lie above earlier ones. The progress area is made when the
    // installation starts: the first paint does not wait for it.
    for (QWidget* view : std::initializer_list<QWidget*>{
             &imageView(), &titleLabel(), &sloganLabel(), &buttonView(), &policyLabel()}) {
        view->raise();
    }
    makeInitialLayout();
}

void ViewController::constrain(QWidget& widget, kit::ConstraintSet set) {
    if (auto done = layout_.setConstraints(widget, std::move(set)); !done) {
        Log::error("Constraints refused for", widget.metaObject()->className(), done.error());
    }
}

void ViewController::makeInitialLayout() {
    kit::LayoutItem& super = layout_.root();
    kit::LayoutItem& title = layout_.item(titleLabel());
    constrain(titleLabel(), {title.top() == super.top() + 8, title.centerX() == super.centerX()});

    kit::LayoutItem& image = layout_.item(imageView());
    constrain(imageView(), {image.top() == super.top(), image.left() == super.left(),
                            image.bottom() == super.bottom(), image.right() == super.right()});

    kit::LayoutItem& slogan = layout_.item(sloganLabel());
    constrain(sloganLabel(), {slogan.top() == super.top() + 190, slogan.left() >= super.left() + 56,
                              slogan.centerX() == super.centerX(), slogan.height() >= 28});

    kit::LayoutItem& buttons = layout_.item(buttonView());
    constrain(buttonView(), {(buttons.top() == slogan.bottom() + 16) | priority(999),
                             buttons.centerX() == super.centerX(), buttons.width() >= 224,
                             buttons.height() == 32});

    kit::LayoutItem& main = layout_.item(button());
    constrain(button(), {main.top() == buttons.top(), main.left() == buttons.left(),
                         main.bottom() == buttons.bottom(), main.right() == buttons.right()});

    kit::LayoutItem& policy = layout_.item(policyLabel());
    constrain(policyLabel(),
              {policy.left() >= super.left() + 48, policy.bottom() == super.bottom() - 20,
               policy.centerX() == super.centerX()});
}

void ViewController::makeProgressLayout() {
    kit::LayoutItem& super = layout_.root();
    kit::LayoutItem& slogan = layout_.item(sloganLabel());
    // The progress area is as wide as the wider of the bar and the status line
    // below it: a widget is clipped to its parent, so the line (up to 380
    // wide, the countdown is) must lie inside the area, not only the bar.
    kit::LayoutItem& progress = layout_.item(progressView());
    constrain(progressView(),
              {progress.top() == slogan.bottom() + 24, progress.centerX() == super.centerX(),
               (progress.width() == 0) | priority(1)});

    kit::LayoutItem& bar = layout_.item(progressBar());
    constrain(progressBar(), {bar.top() == progress.top(), bar.centerX() == progress.centerX(),
                              bar.left() >= progress.left(), bar.width() == 240,
                              bar.height() == 2 * progressBar().cornerRadius()});

    // Never narrower than the widest downloading line, in this language, and
    // never wider than 380: a translation wider than that wraps instead of
    // making the two bounds contradict, which would leave the line unplaced.
    const double widest =
        std::min(std::ceil(kit::boundingRect(localized(downloadingKey) + QStringLiteral(" 999%"),
                                             progressLabel().font())
                               .width()),
                 380.0);
    kit::LayoutItem& status = layout_.item(progressLabel());
    constrain(progressLabel(), {status.top() == bar.bottom() + 14,
                                (status.bottom() == progress.bottom()) | priority(750),
                                (status.centerX() == progress.centerX()) | priority(750),
                                (status.left() >= progress.left()) | priority(999),
                                (status.right() <= progress.right()) | priority(999),
                                status.width() >= widest, status.width() <= 380});
}

void ViewController::makeInstallingLayout() {
    kit::LayoutItem& buttons = layout_.item(buttonView());
    kit::LayoutItem& bar = layout_.item(progressBar());
    constrain(buttonView(), {buttons.top() == bar.top(), buttons.left() == bar.left(),
                             buttons.bottom() == bar.bottom(), buttons.right() == bar.right()});
}

void ViewController::makeFinishedLayout() {
    succeededLabel().raise();

    kit::LayoutItem& super = layout_.root();
    kit::LayoutItem& buttons = layout_.item(buttonView());
    constrain(buttonView(), {buttons.centerX() == super.centerX(), buttons.width() >= 200,
                             buttons.height() == 32});

    kit::LayoutItem& succeeded = layout_.item(succeededLabel());
    kit::LayoutItem& slogan = layout_.item(sloganLabel());
    constrain(succeededLabel(),
              {succeeded.top() == slogan.bottom() + 28, succeeded.bottom() == buttons.top() - 14,
               succeeded.centerX() == super.centerX(), succeeded.height() >= 29,
               succeeded.width() <= 380});

    kit::LayoutItem& bar = layout_.item(progressBar());
    kit::LayoutItem& progress = layout_.item(progressView());
    constrain(progressBar(), {bar.top() == progress.top(), bar.left() == progress.left(),
                              bar.bottom() == progress.bottom(), bar.right() == progress.right()});
    constrain(progressView(),
              {progress.top() == buttons.top(), progress.left() == buttons.left(),
               progress.bottom() == buttons.bottom(), progress.right() == buttons.right()});
}

void ViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (backgroundDrawing_) {
        showBackground(imageView(), std::exchange(backgroundDrawing_, nullptr)->take());
    }
    viewDidAppear();
}

void ViewController::viewDidAppear() {
    QWidget* shownIn = window();
    if (shownIn == nullptr || shownIn == this) {
        return;
    }
    if (appDelegate_) {
        appDelegate_->setWindow(shownIn);
    }
    if (keyWindow_ != shownIn) {
        if (keyWindow_) {
            keyWindow_->removeEventFilter(this);
        }
        keyWindow_ = shownIn;
        keyWindow_->installEventFilter(this);
    }
    shownIn->setWindowTitle(localized("Tavo Installer"));
    policyLabel().deselect();
    // Centred when it first appears only: shown again (restored, brought
    // back) it stays where the user dragged it (see imageView()).
    if (hasAppeared_) {
        return;
    }
    hasAppeared_ = true;
    // The content holds the focus until the keyboard moves it: no control
    // shows a focus ring before Tab is pressed, and Tab starts at the first.
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::ActiveWindowFocusReason);
    if (const QScreen* screen = shownIn->screen()) {
        const QRect visible = screen->availableGeometry();
        const QSize size = shownIn->frameGeometry().size();
        shownIn->move(QPoint(static_cast<int>(visible.center().x() + 0.5 - size.width() * 0.5),
                             static_cast<int>(visible.center().y() + 0.5 - size.height() * 0.5)));
    }
}

bool ViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != keyWindow_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    // The main button is the window's default button: Return that nothing in
    // the window took clicks it. A dialog on the window keeps keys from here,
    // so its own Return goes to its own default button.
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const bool isReturn = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!isReturn || !plain || !button().isVisible() || !button().isEnabled()) {
        return QWidget::eventFilter(watched, event);
    }
    button().performClick();
    return true;
}

void ViewController::closeWindow() {
    if (QWidget* shownIn = window(); shownIn != nullptr && shownIn != this) {
        shownIn->close();
    }
}

// The installation.

void ViewController::clickButton() {
    if (!isInstalled_) {
        track(Event::clickInstallButton);
        startInstallation();
        return;
    }
    // Pressed once: the application is on its way and the window is about to go.
    button().setEnabled(false);
    const bool launched = installer().launchApp();
    track(Event::start, EventParameters{{Key::type, std::string("manual")},
                                        {Key::result, std::string(launched ? "succeed" : "fail")}});
    if (!launched) {
        if (const auto app = installer().installedAppURL()) {
            components::showInFinder(QString::fromStdString(app->string()));
        }
    }
    startCountdown(5);
}

void ViewController::startInstallation() {
    // The progress area takes its place before anything moves: only the button
    // is animated into the bar.
    makeProgressArea();
    layout_.layoutSubtreeIfNeeded();
    button().setTitle(QString());
    button().setEnabled(false);
    makeInstallingLayout();
    kit::AnimationGroup::run(
        {.duration = 0.3, .timing = components::timingDefault(), .allowsImplicitAnimation = true},
        [this] { layout_.layoutSubtreeIfNeeded(); });
    QPointer<ViewController> self(this);
    Fade::fadeOut(buttonView(), 0.8, [self] {
        if (self) {
            self->button().setEnabled(true);
        }
    });
    Fade::fadeOut(policyLabel(), 0.3);
    Fade::fadeIn(progressView(), 0.3);
    installer().setDelegate(this);
    if (!attempts_) {
        attempts_.emplace(installer().weak_from_this(),
                          scheduler_ ? scheduler_
                                     : engine::AttemptPolicy::Scheduler(&kit::mainAsyncAfter),
                          second_);
    }
    attempts_->startFirst();
}

void ViewController::stateDidChange(const InstallerState& state) {
    switch (state.kind()) {
    case InstallerState::Kind::uninstalled:
        return;
    case InstallerState::Kind::downloading:
        showDownloading(state);
        return;
    case InstallerState::Kind::paused:
        progressLabel().stopShimmering();
        return;
    case InstallerState::Kind::installing:
        showInstalling();
        return;
    case InstallerState::Kind::pending:
        showPendingWarning();
        return;
    case InstallerState::Kind::installed:
        showInstalled();
        return;
    case InstallerState::Kind::failed:
        // Every failure is logged, also those retried without a word.
        Log::error("[" + std::string(engine::toString(state.failedType())) + "]",
                   "[" + std::to_string(attempts_ ? attempts_->attemptNumber() : 1) + " times]",
                   failureDescription(state));
        showFailure(state);
        return;
    }
}

void ViewController::showDownloading(const InstallerState& state) {
    progressBar().setMaxValue(state.total());
    progressBar().setProgress(state.progress());
    const auto percent = static_cast<long long>(std::trunc(state.progress()));
    progressLabel().setText(localized(downloadingKey) + QStringLiteral(" ") +
                            QString::number(percent) + QStringLiteral("%"));
    progressLabel().setAlignment(kit::TextAlignment::Left);
    if (state.progress() == 0 && !progressLabel().isShimmering()) {
        progressLabel().startShimmering(ShimmeringLabel::endless);
    }
}

void ViewController::showInstalling() {
    progressLabel().setText(localized("Installing…"));
    progressLabel().setAlignment(kit::TextAlignment::Center);
    progressLabel().startShimmering(ShimmeringLabel::endless);
}

void ViewController::showInstalled() {
    ModalPresentation::dismissModalDialog(*this);
    track(Event::install, EventParameters{{Key::result, std::string("succeed")}});
    const bool launched = installer().launchApp();
    track(Event::start, EventParameters{{Key::type, std::string("auto")},
                                        {Key::result, std::string(launched ? "succeed" : "fail")}});
    if (launched) {
        startCountdown(7);
        return;
    }
    showFinishedLayout();
    progressLabel().stopShimmering();
}

void ViewController::showFailure(const InstallerState& state) {
    if (attempts_ && attempts_->failed(state)) {
        return;
    }
    showInstallError(state.diskSpaceNeeded());
    progressLabel().stopShimmering();
}

void ViewController::showInstallError(std::optional<std::uint64_t> diskSpaceNeeded) {
    auto* accessory = new QWidget;
    auto* link = then(
        new Button(localized("Click here for additional help."), accessory), [this](Button& link) {
            link.setFont(systemFont(11.5));
            link.setColor(colorOf(support::themeGray53), Content::title, ButtonState::normal);
            link.setAlpha(0.8, ButtonState::hover);
            link.setCursor(Qt::PointingHandCursor);
            link.setReturnClicksWhenFocused(true);
            connect(&link, &Button::clicked, this, &ViewController::clickHelpButton);
        });
    auto* underline = then(new kit::View(accessory), [](kit::View& line) {
        line.setBackgroundColor(colorOf(support::themeGray53));
        line.layer().setBackgroundColor(colorOf(support::themeGray53));
    });
    // The accessory lays out its own two views; the dialog only places it.
    auto* accessoryLayout = new kit::WidgetLayout(*accessory);
    accessoryLayout->setParent(accessory);
    kit::LayoutItem& edges = accessoryLayout->root();
    kit::LayoutItem& linkItem = accessoryLayout->item(*link);
    (void)accessoryLayout->setConstraints(*link, {linkItem.top() == edges.top(),
                                                  linkItem.centerX() == edges.centerX(),
                                                  linkItem.bottom() == edges.bottom()});
    kit::LayoutItem& lineItem = accessoryLayout->item(*underline);
    (void)accessoryLayout->setConstraints(*underline, {lineItem.top() == linkItem.bottom() - 2,
                                                       lineItem.left() == linkItem.left() + 4,
                                                       lineItem.centerX() == linkItem.centerX(),
                                                       lineItem.height() == devicePixel()});
    accessory->resize(link->sizeHint());

    // A translation of the link longer than the dialog is wide widens the
    // dialog rather than being cut.
    const double width = std::max(380.0, accessory->width() + 2 * Dialog::inset);
    auto dialog =
        std::make_unique<Dialog>(localized("Install Error"), std::nullopt, accessory, width);
    dialog->addLabel(diskSpaceNeeded ? diskFullText(*diskSpaceNeeded)
                                     : localized("An error occurred during installation. Please "
                                                 "try reinstalling to fix this problem."),
                     systemFont(12), colorOf(support::themeGray53), kit::TextAlignment::Center);
    QPointer<ViewController> self(this);
    dialog->addButton(localized("Retry"), Dialog::ButtonStyle::primary, carriageReturn, true,
                      Dialog::buttonSpacing, [self] {
                          if (self && self->attempts_) {
                              self->attempts_->retryByUser();
                          }
                      });
    dialog->addButton(localized("Exit"), Dialog::ButtonStyle::standard, escape, true,
                      Dialog::buttonSpacing, [self] {
                          if (self) {
                              self->pauseAndTerminate();
                          }
                      });
    present(errorDialog_, std::move(dialog));
}

void ViewController::showPendingWarning() {
    auto dialog = std::make_unique<Dialog>(localized("Warning"), std::nullopt, nullptr, 320);
    dialog->addLabel(localized("Tavo is currently in progress. Please exit and click \"%@\" to "
                               "retry.",
                               {localized("Continue")}),
                     systemFont(12), colorOf(support::themeGray53), kit::TextAlignment::Center);
    QPointer<ViewController> self(this);
    dialog->addButton(localized("Continue"), Dialog::ButtonStyle::primary, carriageReturn, true,
                      Dialog::buttonSpacing, [self] {
                          if (self) {
                              // The engine leaves anything but pending alone.
                              self->installer().continueInstallation();
                          }
                      });
    dialog->addButton(localized("Exit"), Dialog::ButtonStyle::standard, escape, true,
                      Dialog::buttonSpacing, [self] {
                          if (self) {
                              self->pauseAndTerminate();
                          }
                      });
    present(warningDialog_, std::move(dialog));
}

void ViewController::showFinishedLayout() {
    isInstalled_ = true;
    button().setTitle(localized("Get Started"));
    makeFinishedLayout();
    QPointer<ViewController> self(this);
    kit::AnimationGroup::run(
        {.duration = 0.3, .timing = components::timingDefault(), .allowsImplicitAnimation = true},
        [this] { layout_.layoutSubtreeIfNeeded(); },
        [self] {
            if (!self) {
                return;
            }
            Fade::fadeIn(self->succeededLabel(), 0.6);
            Fade::fadeIn(self->buttonView(), 0.1);
            Fade::fadeOut(self->progressView(), 0.3);
            self->succeededLabel().startShimmering(1);
        });
}

void ViewController::startCountdown(double seconds) {
    countdown_.stop();
    progressLabel().stopShimmering();
    QPointer<ViewController> self(this);
    countdown_.start(
        static_cast<int>(seconds),
        [self](int remaining) {
            if (self) {
                self->updateCountdown(remaining);
            }
        },
        [] { kit::requestTermination(); });
}

void ViewController::updateCountdown(double seconds) {
    const QString text = withNumber(localized(countdownKey), static_cast<int>(seconds));
    if (!isInstalled_) {
        progressLabel().setText(text);
        return;
    }
    // The finished layout has faded the progress area out: the success line
    // tells the countdown instead, wrapping like the status line would.
    succeededLabel().setWraps(true);
    succeededLabel().setAlignment(kit::TextAlignment::Center);
    succeededLabel().setText(text);
    // A wrapping line takes the width it may have; its height follows its lines.
    kit::LayoutItem& super = layout_.root();
    kit::LayoutItem& succeeded = layout_.item(succeededLabel());
    constrain(succeededLabel(), {succeeded.top() == layout_.item(sloganLabel()).bottom() + 28,
                                 succeeded.bottom() == layout_.item(buttonView()).top() - 14,
                                 succeeded.centerX() == super.centerX(), succeeded.height() >= 29,
                                 succeeded.width() == 380});
}

void ViewController::terminate() {
    kit::requestTermination();
}

void ViewController::pauseAndTerminate() {
    installer().pause([self = QPointer(this)] {
        if (self) {
            self->terminate();
        }
    });
}

void ViewController::track(Event event, const std::optional<EventParameters>& parameters) {
    if (track_) {
        track_(event, parameters);
    } else {
        analytics::DataTracker::log(event, true, parameters);
    }
}

// Dialogs.

void ViewController::present(std::unique_ptr<Dialog>& slot, std::unique_ptr<Dialog> dialog) {
    if (slot) {
        // The one before may still be fading out, or be the one whose button
        // runs this very call: it goes once the event loop is back.
        ModalPresentation::dismissModalDialog(*slot);
        slot.release()->deleteLater();
    }
    slot = std::move(dialog);
    ModalPresentation::presentAsModalDialogIn(*slot, window(), true);
}

// Links and the channel identifier.

std::string ViewController::channelIdentifier() const {
    return support::channelIdentifierOfBundle(bundle_);
}

std::string ViewController::helpURL(const std::string& lp) const {
    return support::helpURL(lp, {}, support::helpLinkContext(channelIdentifier()));
}

QString ViewController::policyText() const {
    const QString licence = localized("License Agreement");
    const QString privacy = localized("Privacy Policy");
    const QString text =
        localized("By clicking install, you accept our %@ and %@.", {licence, privacy});
    struct Link {
        qsizetype start;
        qsizetype length;
        QUrl url;
    };
    std::vector<Link> links;
    for (const auto& [name, lp] : {std::pair{licence, "tc"}, std::pair{privacy, "pp"}}) {
        const QUrl url(QString::fromStdString(helpURL(lp)), QUrl::StrictMode);
        const qsizetype at = name.isEmpty() ? -1 : text.indexOf(name);
        if (!url.isValid() || at < 0) {
            continue;
        }
        // A translation may make one name part of the other: the first one
        // found keeps its link.
        const bool overlaps = std::ranges::any_of(links, [&](const Link& link) {
            return at < link.start + link.length && link.start < at + name.size();
        });
        if (!overlaps) {
            links.push_back({at, name.size(), url});
        }
    }
    std::ranges::sort(links, {}, &Link::start);

    const QColor gray = colorOf(support::themeGray136);
    const QColor linkColor = QApplication::palette().color(QPalette::Link);
    QString html = QStringLiteral("<div style=\"color:%1;\">").arg(gray.name());
    qsizetype at = 0;
    for (const Link& link : links) {
        html += text.mid(at, link.start - at).toHtmlEscaped();
        // A name stays whole on one line when the sentence wraps.
        html += QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline; "
                               "white-space:nowrap;\">%3</a>")
                    .arg(QString::fromUtf8(link.url.toEncoded()).toHtmlEscaped(), linkColor.name(),
                         text.mid(link.start, link.length).toHtmlEscaped());
        at = link.start + link.length;
    }
    html += text.mid(at).toHtmlEscaped();
    html += QStringLiteral("</div>");
    return html;
}

void ViewController::clickHelpButton() {
    const QUrl url(QString::fromStdString(helpURL("installError")), QUrl::StrictMode);
    if (url.isValid()) {
        QDesktopServices::openUrl(url);
    }
}

void ViewController::mousePressEvent(QMouseEvent* event) {
    recogniseChannelGesture(*event);
}

void ViewController::mouseDoubleClickEvent(QMouseEvent* event) {
    recogniseChannelGesture(*event);
}

void ViewController::recogniseChannelGesture(QMouseEvent& event) {
    // Taken here whatever it is: nothing behind the window's content wants it.
    event.accept();
    const int clickCount = clicks_.count(event);
    const Qt::KeyboardModifiers needed = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!canChangeChannelID_ || (event.modifiers() & needed) != needed || clickCount < 3) {
        return;
    }
    const QPointF inSlogan = sloganLabel().mapFrom(this, event.position());
    if (!QRectF(sloganLabel().rect()).contains(inSlogan)) {
        return;
    }
    showChannelIdentifier();
    canChangeChannelID_ = false;
    QPointer<ViewController> self(this);
    kit::mainAsyncAfter(second_ * 2, [self] {
        if (self) {
            self->canChangeChannelID_ = true;
        }
    });
}

void ViewController::showChannelIdentifier() {
    auto* field = then(new MiddleAlignedTextField, [this](MiddleAlignedTextField& field) {
        field.resize(field.width(), 32);
        field.setText(QString::fromStdString(channelIdentifier()));
        field.setFont(systemFont(14, QFont::Medium));
        field.setAlignment(kit::TextAlignment::Center);
        field.setWraps(false);
        field.setBordered(false);
        field.setTextColor(colorOf(support::themeGray53));
        field.setBackgroundColor(colorOf(support::themeWhite));
        field.layer().setBackgroundColor(colorOf(support::themeWhite));
        field.layer().setBorderColor(colorOf(support::themeGray218));
        field.layer().setCornerRadius(8);
        field.layer().setBorderWidth(devicePixel());
    });
    QPointer<MiddleAlignedTextField> input(field);
    auto dialog =
        std::make_unique<Dialog>(localized("Set Channel Identifier"), std::nullopt, field, 320);
    QPointer<ViewController> self(this);
    dialog->addButton(localized("OK"), Dialog::ButtonStyle::primary, carriageReturn, true,
                      Dialog::buttonSpacing, [self, input] {
                          if (self && input) {
                              self->applyChannelIdentifier(input->text());
                          }
                      });
    dialog->addButton(QStringLiteral("Log"), Dialog::ButtonStyle::bordered, QString(), true,
                      Dialog::buttonSpacing, [] {
                          if (const auto log = support::logFileLocation()) {
                              QDesktopServices::openUrl(
                                  QUrl::fromLocalFile(QString::fromStdString(log->string())));
                          }
                      });
    dialog->addButton(localized("Cancel"), Dialog::ButtonStyle::standard, escape, true,
                      Dialog::buttonSpacing);
    present(channelDialog_, std::move(dialog));
}

void ViewController::applyChannelIdentifier(const QString& text) {
    if (text.toStdString() == channelIdentifier()) {
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // Ten ASCII digits: no sign, no spaces, no other script's digits.
    const bool isIdentifier =
        text.size() == 10 && std::ranges::all_of(text, [](QChar character) {
            return character >= QLatin1Char('0') && character <= QLatin1Char('9');
        });
    if (!isIdentifier) {
        QPointer<ViewController> self(this);
        showNotice(localized("Invalid Identifier"), [self] {
            if (self) {
                self->showChannelIdentifier();
            }
        });
        return;
    }
    const auto written = kit::writeExtendedAttribute(
        kit::Bytes(utf8.begin(), utf8.end()), support::channelAttributeName, bundle_.string());
    if (written) {
        policyLabel().setText(policyText());
        return;
    }
    Log::error(written.error());
    showNotice(QString::fromStdString(written.error().description()), {});
}

void ViewController::showNotice(const QString& title, std::function<void()> handler) {
    auto dialog = std::make_unique<Dialog>(title, std::nullopt, nullptr, 320);
    dialog->addButton(localized("OK"), Dialog::ButtonStyle::bordered, escape, true,
                      Dialog::buttonSpacing, std::move(handler));
    present(noticeDialog_, std::move(dialog));
}
