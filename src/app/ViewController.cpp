/*
 * Builds the installer window's content widget and runs one installation from it. Each view
 * accessor creates its view once and keeps the pointer. windowLayout() gathers the views' layout
 * items so WindowLayout can apply each phase's constraints through layout_. A click on the main
 * button makes the progress area, animates the button into the bar, registers the controller as
 * the installer's delegate and starts the attempt policy. stateDidChange then sends each reported
 * state to a show method; failures pass through the policy, which picks a silent retry, a proxy
 * sign-in dialog or an error dialog. Once installed, the app is launched and a countdown ends in a
 * termination request; if launching fails, the finished layout makes the button a launch button.
 */
#include "ViewController.h"

#include "InstallDialogs.h"
#include "PolicyLabel.h"
#include "WindowTexts.h"

#include "components/AccessibilityFactory.h"
#include "components/Appearance.h"
#include "components/AssetImage.h"
#include "components/Button.h"
#include "components/ButtonStyles.h"
#include "components/ContainerAccessibility.h"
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
#include "engine/FailureLogLine.h"
#include "engine/Installer.h"
#include "kit/Bundle.h"
#include "kit/Dispatch.h"
#include "kit/Termination.h"
#include "kit/http/ProxyChoice.h"
#include "kit/ui/AnimationGroup.h"
#include "kit/ui/TextBounds.h"
#include "kit/ui/View.h"
#include "support/HelpLink.h"
#include "support/Localized.h"
#include "support/Log.h"
#include "support/Palette.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <cmath>
#include <utility>

using components::Button;
using components::colorOf;
using components::Fade;
using components::MiddleAlignedTextField;
using components::ModalPresentation;
using components::ShimmeringLabel;
using components::systemFont;
using components::then;
using engine::InstallerState;
using support::localized;

namespace {

// With no picture it logs and still sets a pixmap, an empty one, so the view never keeps a picture
// meant for something else.
void showBackground(components::ImageView& view, const std::optional<QPixmap>& background) {
    if (!background) {
        Log::error("The bundle has no Background picture");
    }
    // Drawn at the content's size, which is the picture's own.
    view.setPixmap(background.value_or(QPixmap()));
}

} // namespace

// Default Dependencies mean no injected installer, an empty bundle path, a 1000 ms second and no
// scheduler, tracker or background drawing, so every fallback chosen below applies.
ViewController::ViewController() : ViewController(Dependencies{}) {}

engine::Installer& ViewController::installer() {
    // The shared engine (and its HTTP client) is made when first needed, not
    // before the window's first paint.
    return injectedInstaller_ != nullptr ? *injectedInstaller_ : engine::Installer::shared();
}

// Members are built in declaration order: channelEditor_ reads bundle_ and second_, both declared
// before it, and countdown_ takes the dependency's second directly.
ViewController::ViewController(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), injectedInstaller_(dependencies.installer),
      bundle_(dependencies.bundle.empty() ? kit::Bundle::main().path() : dependencies.bundle),
      second_(dependencies.second), events_(std::move(dependencies.track)),
      backgroundDrawing_(std::move(dependencies.background)),
      scheduler_(std::move(dependencies.scheduler)), countdown_(dependencies.second, this),
      channelEditor_(bundle_, second_, *this), layout_(*this) {
    // A screen reader walks the window as shown: the views hidden behind the
    // progress area and the pictures that only decorate are left out.
    components::installAccessibility<ViewController, components::ContainerAccessibility>();
    components::ContainerAccessibility::install();
    // The small print's links carry the channel identifier through helpURL, so each identifier
    // change rebuilds that text.
    connect(&channelEditor_, &ChannelIdentifierEditor::identifierChanged, this,
            [this] { policyLabel().setText(policyText()); });
    setFixedSize(contentSize);
    // Called last, once layout_ (the last member) exists, since viewDidLoad applies constraints
    // through it.
    viewDidLoad();
}

ViewController::~ViewController() = default;

// Views, each made on first use and then kept.

MiddleAlignedTextField& ViewController::titleLabel() {
    // Each accessor follows this pattern: create on the first call with this controller (or one of
    // its views) as parent, then return the same view on every later call.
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
        // With a drawing pending, the view stays empty here and showEvent puts the finished
        // picture in.
        imageView_ = then(new components::ImageView(this), [this](components::ImageView& view) {
            // A picture still being drawn is taken when the view is first
            // shown: the drawing goes on while the window is set up.
            if (!backgroundDrawing_) {
                showBackground(view, components::assetImage("Background"));
            }
            view.setCanMoveWindow(true);
            // The backdrop shows the product's name as the window's heading.
            view.setHeading(QStringLiteral("Tavo"));
        });
        // A pixel-ratio change redraws the picture for the new screen; matchBackgroundToScreen
        // skips this while a drawing is still pending.
        components::followPixelRatio(*imageView_, [this] { matchBackgroundToScreen(); });
    }
    return *imageView_;
}

MiddleAlignedTextField& ViewController::sloganLabel() {
    if (sloganLabel_ == nullptr) {
        sloganLabel_ =
            then(MiddleAlignedTextField::wrappingLabel(
                     localized("Empower Your PDFs with the Ultimate AI PDF Editor."), this),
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
        // buttonView() runs first as the argument, so the button's container exists before the
        // button is parented to it.
        button_ = then(new Button(&buttonView()), [this](Button& button) {
            // The style's font comes before the title, which is measured in it.
            components::button_styles::install().applyTo(button);
            button.setTitle(localized("Install"));
            button.setImagePosition(Button::ImagePosition::noImage);
            // Return keys reach the same slot: eventFilter calls performClick on this button.
            connect(&button, &Button::clicked, this, &ViewController::clickButton);
        });
    }
    return *button_;
}

kit::View& ViewController::progressView() {
    // All three progress accessors go through makeProgressArea, so the area, bar and status line
    // are always made together.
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

// Only the first call does anything; the early return also keeps the progress constraints from
// being applied twice.
void ViewController::makeProgressArea() {
    if (progressView_ != nullptr) {
        return;
    }
    // Starts transparent and hidden; startInstallation fades it in.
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
    progressLabel_ =
        then(ShimmeringLabel::wrappingLabel(window_texts::downloading(), progressView_),
             [](ShimmeringLabel& label) {
                 label.setFont(systemFont(14));
                 label.setTextColor(Qt::black);
                 label.setAlignment(kit::TextAlignment::Center);
             });
    // progressItems() calls the three accessors again, but progressView_ is already set, so
    // makeProgressArea returns at once and does not recurse. With radius 8 the bar is 16 tall, so
    // its rounded ends are half-circles. The widest downloading text is measured in the label's
    // own font.
    windowLayout().progress(progressItems(), 2 * progressBar_->cornerRadius(),
                            window_texts::widestDownloadingWidth(progressLabel_->font()));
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
    // Makes the button, and through it buttonView, before the stacking loop raises views in order.
    button();
    // Later views lie above earlier ones. The progress area is made when the
    // installation starts: the first paint does not wait for it.
    for (QWidget* view : std::initializer_list<QWidget*>{
             &imageView(), &titleLabel(), &sloganLabel(), &buttonView(), &policyLabel()}) {
        view->raise();
    }
    // windowLayout() touches every view in WindowItems, so all of them exist once the first
    // constraints are set.
    windowLayout().ready();
}

WindowLayout ViewController::windowLayout() {
    WindowItems items{.content = layout_.root(),
                      .title = layout_.item(titleLabel()),
                      .background = layout_.item(imageView()),
                      .slogan = layout_.item(sloganLabel()),
                      .buttonView = layout_.item(buttonView()),
                      .button = layout_.item(button()),
                      .policy = layout_.item(policyLabel())};
    // A fresh WindowLayout is built on each call; it holds only the items and this callback. A
    // refused set is logged, and the other sets are still applied.
    return WindowLayout(items, [this](const kit::LayoutItem& item, kit::ConstraintSet set) {
        if (auto done = layout_.setConstraints(item, std::move(set)); !done) {
            Log::error("Constraints refused for", item.name(), done.error());
        }
    });
}

// Asking for any of these items makes the progress area if it does not exist yet.
ProgressItems ViewController::progressItems() {
    return {.area = layout_.item(progressView()),
            .bar = layout_.item(progressBar()),
            .status = layout_.item(progressLabel())};
}

void ViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (backgroundDrawing_) {
        // std::exchange clears backgroundDrawing_ before the picture is shown. Later shows
        // therefore do not take it again, and matchBackgroundToScreen no longer returns early.
        showBackground(imageView(), std::exchange(backgroundDrawing_, nullptr)->take());
        matchBackgroundToScreen();
    }
    viewDidAppear();
}

void ViewController::matchBackgroundToScreen() {
    // Drawn once more for the screen the window is on: a picture scaled to
    // another pixel ratio is blurred or jagged.
    if (backgroundDrawing_ || imageView_ == nullptr || imageView_->pixmap().isNull()) {
        return;
    }
    // Example: a picture drawn at ratio 1.0, shown on a 2.0 screen, is drawn again at 2.0; when
    // the ratios are equal, the current pixmap stays.
    const double ratio = imageView_->devicePixelRatioF();
    if (imageView_->pixmap().devicePixelRatio() != ratio) {
        showBackground(*imageView_,
                       components::assetImage(kit::Bundle::main(), "Background", ratio));
    }
}

void ViewController::viewDidAppear() {
    QWidget* shownIn = window();
    // QWidget::window() returns the widget itself when it has no enclosing window, and then there
    // is no window to set up.
    if (shownIn == nullptr || shownIn == this) {
        return;
    }
    // Only one window is watched at a time: the filter moves from the old window to the new one.
    // keyWindow_ becomes null if its window is destroyed.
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
        // The frame geometry includes the window's decorations, so the whole frame is centred.
        // Example: an available area 0..1439 wide has centre x 719, and a 600-wide frame gives
        // 719.5 - 300 = 419.5, truncated to x 419.
        const QSize size = shownIn->frameGeometry().size();
        shownIn->move(QPoint(static_cast<int>(visible.center().x() + 0.5 - size.width() * 0.5),
                             static_cast<int>(visible.center().y() + 0.5 - size.height() * 0.5)));
    }
}

bool ViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the watched window are handled here; everything else takes the default
    // path.
    if (watched != keyWindow_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    // The main button is the window's default button: Return that nothing in
    // the window took clicks it. A dialog on the window keeps keys from here,
    // so its own Return goes to its own default button.
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const bool isReturn = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // The keypad modifier is masked out, so Enter on the keypad counts as plain, while
    // Shift+Return does not.
    const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!isReturn || !plain || !button().isVisible() || !button().isEnabled()) {
        return QWidget::eventFilter(watched, event);
    }
    button().performClick();
    // Returning true consumes the key, so the window does not also act on it.
    return true;
}

void ViewController::closeWindow() {
    if (QWidget* shownIn = window(); shownIn != nullptr && shownIn != this) {
        shownIn->close();
    }
}

// The installation.

void ViewController::clickButton() {
    // The button has two roles: Install until showFinishedLayout sets isInstalled_, then launch.
    if (!isInstalled_) {
        events_.clickedInstall();
        startInstallation();
        return;
    }
    // Pressed once: the application is on its way and the window is about to go.
    button().setEnabled(false);
    const bool launched = installer().launchApp();
    events_.launched(UsageEvents::Launch::manual, launched);
    // A failed launch reveals the installed app's location instead; the countdown runs either way.
    if (!launched) {
        if (const auto app = installer().installedAppURL()) {
            components::showInFinder(QString::fromStdString(app->string()));
        }
    }
    // Five seconds after a manual launch; an automatic launch waits seven.
    startCountdown(5);
}

void ViewController::startInstallation() {
    // The progress area takes its place before anything moves: only the button
    // is animated into the bar.
    makeProgressArea();
    // Settles the new progress constraints at once, outside the animation. Only the installing
    // constraints added next are animated.
    layout_.layoutSubtreeIfNeeded();
    button().setTitle(QString());
    button().setEnabled(false);
    // Pins the button container's edges to the bar, so the animated layout pass moves the button
    // onto the bar.
    windowLayout().installing(progressItems());
    kit::AnimationGroup::run(
        {.duration = 0.3, .timing = components::timingDefault(), .allowsImplicitAnimation = true},
        [this] { layout_.layoutSubtreeIfNeeded(); });
    QPointer<ViewController> self(this);
    // Re-enabled once faded out, so the button works again when the finished layout fades it back
    // in. The QPointer guards against the controller being gone by then.
    Fade::fadeOut(buttonView(), 0.8, [self] {
        if (self) {
            self->button().setEnabled(true);
        }
    });
    Fade::fadeOut(policyLabel(), 0.3);
    Fade::fadeIn(progressView(), 0.3);
    // The delegate is set before the first attempt, so the earliest states already reach
    // stateDidChange.
    installer().setDelegate(this);
    // The policy is made once and kept, so the retry count in retryTimes() carries across
    // attempts. Without an injected scheduler, retries run on the main queue's timer.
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
    // The initial state needs no change; paused only stops the shimmer and keeps the bar and text.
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
        showFailure(state);
        return;
    }
}

// The bar's maximum and value come straight from the state, so a pause followed by a resume
// continues from the bytes already fetched.
void ViewController::showDownloading(const InstallerState& state) {
    progressBar().setMaxValue(state.total());
    progressBar().setProgress(state.progress());
    if (const QString waiting = window_texts::networkWait(state.networkWait());
        !waiting.isEmpty()) {
        // The bar keeps what was fetched; the line says why nothing moves.
        progressLabel().setText(waiting);
        progressLabel().setAlignment(kit::TextAlignment::Center);
        // The guard keeps each progress report from restarting a shimmer that is already running.
        if (!progressLabel().isShimmering()) {
            progressLabel().startShimmering(ShimmeringLabel::endless);
        }
        return;
    }
    progressLabel().setText(
        window_texts::downloading(static_cast<long long>(std::trunc(state.progress()))));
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
    // Closes any modal dialog still on the view before the result is shown.
    ModalPresentation::dismissModalDialog(*this);
    events_.installed();
    const bool launched = installer().launchApp();
    events_.launched(UsageEvents::Launch::automatic, launched);
    // After a successful automatic launch, the window quits after seven seconds and never shows
    // the finished layout. Otherwise the finished layout offers the button for a manual launch.
    if (launched) {
        startCountdown(7);
        return;
    }
    showFinishedLayout();
    progressLabel().stopShimmering();
}

void ViewController::showFailure(const InstallerState& state) {
    using Outcome = engine::AttemptPolicy::FailureOutcome;
    if (!attempts_) {
        // Reported before this window started anything (none in practice):
        // only logged and shown.
        Log::error(engine::failureLogLine(state, 1));
    }
    // Every outcome below is the policy's decision; this method only shows it.
    const Outcome outcome = attempts_ ? attempts_->failed(state) : Outcome{};
    switch (outcome.kind) {
    // The policy has scheduled the next attempt, so nothing is shown and the status keeps
    // shimmering.
    case Outcome::Kind::retryAutomatically:
        return;
    case Outcome::Kind::proxySignIn:
        progressLabel().stopShimmering();
        // This branch expects the state to carry a proxy failure.
        showProxySignIn(*state.proxyFailure());
        return;
    case Outcome::Kind::diskFull:
    // Both cases share the error dialog: showInstallError picks the proxy text when a proxy
    // failure is present, and the disk-space text otherwise.
    case Outcome::Kind::showFailure:
        progressLabel().stopShimmering();
        showInstallError(state.diskSpaceNeeded(), state.proxyFailure());
        return;
    }
}

void ViewController::showProxySignIn(const kit::ProxyFailure& failure) {
    QPointer<ViewController> self(this);
    // The callbacks capture a QPointer, so a dialog answered after the controller is gone does
    // nothing; the endpoint is captured by value.
    ProxySignInActions actions{
        .signIn =
            [self, endpoint = failure.endpoint](const QString& user, const QString& password) {
                if (!self || !self->attempts_) {
                    return;
                }
                // The credentials are stored for that endpoint before the retry, so the retried
                // request can use them.
                kit::ProxyChoice::shared()->remember(endpoint,
                                                     {user.toStdString(), password.toStdString()});
                // The next attempt continues from the bytes on disk.
                self->attempts_->retryByUser();
            },
        .cancel =
            [self, failure] {
                if (self) {
                    self->showInstallError(std::nullopt, failure);
                }
            }};
    errorDialog_.present(
        makeProxySignInDialog(window_texts::proxyError(failure), std::move(actions)), window());
}

void ViewController::showInstallError(std::optional<std::uint64_t> diskSpaceNeeded,
                                      const std::optional<kit::ProxyFailure>& proxy) {
    QPointer<ViewController> self(this);
    InstallErrorActions actions{.help =
                                    [self] {
                                        if (self) {
                                            self->clickHelpButton();
                                        }
                                    },
                                .retry =
                                    [self] {
                                        if (self && self->attempts_) {
                                            self->attempts_->retryByUser();
                                        }
                                    },
                                .exit = exitAction()};
    // Both error forms use errorDialog_ and are presented on the top-level window.
    errorDialog_.present(
        proxy ? makeInstallErrorDialog(window_texts::proxyError(*proxy), std::move(actions))
              : makeInstallErrorDialog(diskSpaceNeeded, std::move(actions)),
        window());
}

void ViewController::showPendingWarning() {
    QPointer<ViewController> self(this);
    // Resumes the installation that the pending warning held up.
    auto continueInstalling = [self] {
        if (self) {
            // The engine leaves anything but pending alone.
            self->installer().continueInstallation();
        }
    };
    warningDialog_.present(makePendingWarning(continueInstalling, exitAction()), window());
}

void ViewController::showFinishedLayout() {
    // Set first, so later clicks and countdown updates take their finished branches.
    isInstalled_ = true;
    button().setTitle(localized("Get Started"));
    succeededLabel().raise();
    // The progress area is pinned onto the button, which returns to its own centred size. The
    // success line is placed between the slogan and the button.
    windowLayout().finished(progressItems(), layout_.item(succeededLabel()));
    QPointer<ViewController> self(this);
    // The layout change is animated first; the completion block then fades the success line and
    // the button in and the progress area out.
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
            // Shimmers a single time, where the progress label shimmered endlessly.
            self->succeededLabel().startShimmering(1);
        });
}

void ViewController::startCountdown(double seconds) {
    // Stopping first means a second call restarts the countdown instead of running two at once.
    // The seconds are truncated to whole numbers: 5.0 gives 5.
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

void ViewController::updateCountdown(int seconds) {
    const QString text = window_texts::countdown(seconds);
    // Before the finished layout, the countdown replaces the status line's text.
    if (!isInstalled_) {
        progressLabel().setText(text);
        return;
    }
    // The finished layout has faded the progress area out: the success line
    // tells the countdown instead, wrapping like the status line would.
    succeededLabel().setWraps(true);
    succeededLabel().setAlignment(kit::TextAlignment::Center);
    succeededLabel().setText(text);
    // The countdown constraint fixes the success line at widestLine, so its width stays steady as
    // the numbers change.
    windowLayout().countdown(layout_.item(succeededLabel()));
}

void ViewController::terminate() {
    kit::requestTermination();
}

std::function<void()> ViewController::exitAction() {
    // Keeps what has been downloaded, then quits.
    return [self = QPointer(this)] {
        if (!self) {
            return;
        }
        // Termination waits for pause's completion, so the download is kept before the app quits.
        self->installer().pause([self] {
            if (self) {
                self->terminate();
            }
        });
    };
}

// Links and the channel identifier.

std::string ViewController::helpURL(const std::string& lp) const {
    // Each link carries the current channel identifier as help-link context, so links change with
    // the identifier.
    return support::helpURL(lp, {}, support::helpLinkContext(channelEditor_.identifier()));
}

QString ViewController::policyText() const {
    // The consent text builds each page's link through helpURL.
    return window_texts::consent([this](const std::string& lp) { return helpURL(lp); });
}

void ViewController::clickHelpButton() {
    // A URL that StrictMode parsing rejects opens nothing.
    const QUrl url(QString::fromStdString(helpURL("installError")), QUrl::StrictMode);
    if (url.isValid()) {
        QDesktopServices::openUrl(url);
    }
}

void ViewController::mousePressEvent(QMouseEvent* event) {
    // Taken here whatever it is: nothing behind the window's content wants it.
    event->accept();
    // The channel editor sees every press, together with the slogan label it uses to recognise its
    // gesture.
    channelEditor_.recogniseGesture(*event, sloganLabel());
}

void ViewController::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click as a double-click event, so it is forwarded
    // to count as a press too.
    mousePressEvent(event);
}
