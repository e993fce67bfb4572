#pragma once

#include "ChannelIdentifierEditor.h"
#include "Countdown.h"
#include "DialogSlot.h"
#include "UsageEvents.h"
#include "WindowLayout.h"

#include "analytics/DataTracker.h"
#include "engine/AttemptPolicy.h"
#include "engine/InstallerDelegate.h"
#include "kit/http/ProxyFailure.h"
#include "kit/ui/WidgetLayout.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class PolicyLabel;

namespace engine {
class Installer;
}

namespace components {
class AssetImageDrawing;
class Button;
class ImageView;
class MiddleAlignedTextField;
class ProgressBar;
class ShimmeringLabel;
} // namespace components

namespace kit {
class View;
}

// The content of the installer window: background, title, slogan, the main
// button, the progress area that takes the button's place, the success line
// and the small print. It runs the installation from the click on "Install"
// to the end of the run: it shows every state the installer reports (the
// attempt policy decides which failures are retried), shows warnings and
// errors, launches the installed application and quits after a countdown.
// The layouts are WindowLayout's, the texts put together from pieces
// window_texts', the dialogs InstallDialogs' and the hidden channel
// identifier dialog ChannelIdentifierEditor's.
class ViewController : public QWidget, public engine::InstallerDelegate {
    Q_OBJECT

public:
    using Event = analytics::DataTracker::Event;
    using EventParameters = analytics::DataTracker::EventParameters;

    struct Dependencies {
        // The installer's engine; the shared one when none.
        engine::Installer* installer = nullptr;
        // The installer's own bundle, which carries the channel identifier;
        // the main bundle when empty.
        std::filesystem::path bundle;
        // The length of one second of the retry delays, the countdown and the
        // re-arming of the hidden gesture.
        std::chrono::milliseconds second{1000};
        // Runs the automatic retries after their delay; the main queue's timer
        // when none.
        engine::AttemptPolicy::Scheduler scheduler;
        // Where usage events go; DataTracker::log in real time when none.
        std::function<void(Event, const std::optional<EventParameters>&)> track;
        // The background picture, when its drawing was started beforehand (it
        // is taken when the view is first shown); otherwise it is drawn when
        // the view is made.
        std::shared_ptr<components::AssetImageDrawing> background;
    };

    // The size of the background picture, which the content takes.
    static constexpr QSize contentSize{static_cast<int>(WindowLayout::width),
                                       static_cast<int>(WindowLayout::height)};

    // With the shared engine and the main bundle.
    ViewController();
    explicit ViewController(Dependencies dependencies, QWidget* parent = nullptr);
    ~ViewController() override;

    // Actions.
    void clickButton();
    void clickHelpButton();
    void closeWindow();

    void stateDidChange(const engine::InstallerState& state) override;

    // The small print as rich text: the consent sentence with its two names
    // linked to their pages.
    QString policyText() const;
    void showChannelIdentifier() { channelEditor_.open(); }

    bool isInstalled() const { return isInstalled_; }
    int retryTimes() const { return attempts_ ? attempts_->retryTimes() : 0; }
    bool canChangeChannelID() const { return channelEditor_.canOpen(); }
    bool isCountingDown() const { return countdown_.isActive(); }

    // The views, made on first use.
    components::MiddleAlignedTextField& titleLabel();
    components::ImageView& imageView();
    components::MiddleAlignedTextField& sloganLabel();
    kit::View& buttonView();
    components::Button& button();
    kit::View& progressView();
    components::ProgressBar& progressBar();
    components::ShimmeringLabel& progressLabel();
    components::ShimmeringLabel& succeededLabel();
    PolicyLabel& policyLabel();
    // Whether the success line was made yet.
    bool hasSucceededLabel() const { return succeededLabel_ != nullptr; }
    // Whether the progress area (view, bar and status line) was made yet.
    bool hasProgressArea() const { return progressView_ != nullptr; }

    kit::WidgetLayout& layout() { return layout_; }

protected:
    // The view is shown in its window (each time).
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    engine::Installer& installer();
    void viewDidLoad();
    void viewDidAppear();
    // Draws the background picture again when it was drawn for another pixel
    // ratio than that of the view's screen.
    void matchBackgroundToScreen();
    // The bar and the status line below it, hidden under the button until the
    // installation starts; made when first asked for.
    void makeProgressArea();
    // The window's layouts on its views (the progress area's made with it).
    WindowLayout windowLayout();
    ProgressItems progressItems();

    void startInstallation();
    void showDownloading(const engine::InstallerState& state);
    void showInstalling();
    void showInstalled();
    void showFailure(const engine::InstallerState& state);
    // With the space to free when the disk is full, or the proxy that failed.
    void showInstallError(std::optional<std::uint64_t> diskSpaceNeeded,
                          const std::optional<kit::ProxyFailure>& proxy = std::nullopt);
    // The proxy asks for a sign-in: the person's user name and password are
    // kept for the run, and the download goes on from what it has.
    void showProxySignIn(const kit::ProxyFailure& failure);
    void showPendingWarning();
    void showFinishedLayout();
    void startCountdown(double seconds);
    void updateCountdown(int seconds);
    // Asks the application to quit, as every quit request does.
    void terminate();
    // The dialogs' "Exit": keeps what has been downloaded, then quits.
    std::function<void()> exitAction();

    std::string helpURL(const std::string& lp) const;

    // Set by tests; the shared engine otherwise.
    engine::Installer* injectedInstaller_;
    std::filesystem::path bundle_;
    std::chrono::milliseconds second_;
    UsageEvents events_;
    std::shared_ptr<components::AssetImageDrawing> backgroundDrawing_;
    engine::AttemptPolicy::Scheduler scheduler_;
    // The window whose unused Return keys click the main button.
    QPointer<QWidget> keyWindow_;

    bool isInstalled_ = false;
    // Set once the view was first shown in a window.
    bool hasAppeared_ = false;
    components::MiddleAlignedTextField* titleLabel_ = nullptr;
    components::ImageView* imageView_ = nullptr;
    components::MiddleAlignedTextField* sloganLabel_ = nullptr;
    kit::View* buttonView_ = nullptr;
    components::Button* button_ = nullptr;
    kit::View* progressView_ = nullptr;
    components::ProgressBar* progressBar_ = nullptr;
    components::ShimmeringLabel* progressLabel_ = nullptr;
    components::ShimmeringLabel* succeededLabel_ = nullptr;
    PolicyLabel* policyLabel_ = nullptr;
    // Made with the first installation, for the engine it runs on.
    std::optional<engine::AttemptPolicy> attempts_;
    Countdown countdown_;
    ChannelIdentifierEditor channelEditor_;

    kit::WidgetLayout layout_;
    DialogSlot errorDialog_;
    DialogSlot warningDialog_;
};
