/*
 * Builds the process's one installer from settings: they become Dependencies holding the concrete
 * unarchiver, signature verifier, recorder, mover and launcher, and the system's network, sleep
 * and sleep-inhibiting services. shared() creates the engine on its first call and publishes it
 * through an atomic pointer, which sharedIfMade() reads without building anything. Error reports
 * pass through a reporter the application may set at any time; a report made while none is set is
 * dropped.
 */
#include "engine/StandardInstaller.h"

#include "engine/ApplicationsMover.h"
#include "engine/BundleLauncher.h"
#include "engine/ChannelRecorder.h"
#include "engine/signature/CodeSignatureVerifier.h"
#include "engine/unpack/SevenZipUnarchiver.h"
#include "kit/Termination.h"
#include "kit/http/ProxyChoice.h"
#include "support/BuildSettings.h"
#include "support/SharedHttpClient.h"

#include <atomic>
#include <mutex>

namespace engine {

void useSystemServices(InstallerSettings& settings) {
    settings.network = kit::makeSystemNetworkMonitor();
    settings.sleep = kit::makeSystemSleepMonitor();
    settings.sleepInhibitor = kit::makeSystemSleepInhibitor("Tavo Installer");
}

Installer::Dependencies standardDependencies(InstallerSettings settings) {
    Installer::Dependencies dependencies;
    dependencies.locations = std::move(settings.locations);
    dependencies.downloads = std::move(settings.downloads);
    // Made first so the verifier can share its digests object and check signatures against what
    // the last unpacking recorded; it is moved into the dependencies only after that.
    auto unarchiver = std::make_shared<SevenZipUnarchiver>(std::move(settings.extractor));
    dependencies.verifier = std::make_shared<CodeSignatureVerifier>(
        std::move(settings.signingPublicKey), unarchiver->digests());
    dependencies.unarchiver = std::move(unarchiver);
    dependencies.recorder = std::make_shared<ChannelRecorder>();
    dependencies.mover = std::make_shared<ApplicationsMover>(
        ApplicationsMover::Folders{std::move(settings.systemApplications), std::nullopt});
    dependencies.launcher = std::make_shared<BundleLauncher>();
    dependencies.terminateApplication = std::move(settings.terminateApplication);
    dependencies.reportError = std::move(settings.reportError);
    dependencies.showError = std::move(settings.showError);
    dependencies.network = std::move(settings.network);
    dependencies.sleep = std::move(settings.sleep);
    dependencies.sleepInhibitor = std::move(settings.sleepInhibitor);
    // Clears the proxy choice held process-wide, not anything owned by this engine.
    dependencies.forgetNetworkRoutes = [] {
        kit::ProxyChoice::shared()->forgetRoutes();
    };
    return dependencies;
}

namespace {

std::mutex reporterMutex;
std::function<void(const std::string&, const std::string&)> sharedReporter;

void reportToShared(const std::string& type, const std::string& message) {
    // Copied under the lock and called outside it, so a slow reporter, or one that sets a new
    // reporter itself, neither holds nor deadlocks on reporterMutex.
    std::function<void(const std::string&, const std::string&)> reporter;
    {
        std::lock_guard lock(reporterMutex);
        reporter = sharedReporter;
    }
    if (reporter) {
        reporter(type, message);
    }
}

} // namespace

void Installer::setSharedErrorReporter(
    std::function<void(const std::string& type, const std::string& message)> reporter) {
    std::lock_guard lock(reporterMutex);
    sharedReporter = std::move(reporter);
}

namespace {

std::atomic<Installer*> madeShared{nullptr};

} // namespace

Installer* Installer::sharedIfMade() {
    return madeShared.load(std::memory_order_acquire);
}

Installer& Installer::shared() {
    // Never destroyed: background work may still hold it as the process ends.
    static const auto* instance = [] {
        InstallerSettings settings;
        settings.downloads = support::sharedHttpClient();
        settings.signingPublicKey = support::build::signingPublicKey;
        settings.systemApplications = support::build::systemApplicationsDirectory;
        settings.terminateApplication = &kit::requestTermination;
        settings.reportError = &reportToShared;
        useSystemServices(settings);
        auto* made = new std::shared_ptr<Installer>(
            std::make_shared<Installer>(standardDependencies(std::move(settings))));
        // The release store pairs with the acquire load in sharedIfMade(), so a caller that sees
        // the pointer also sees the fully built engine.
        madeShared.store(made->get(), std::memory_order_release);
        return made;
    }();
    return **instance;
}

} // namespace engine
