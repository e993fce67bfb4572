#include "engine/ApplicationsMover.h"
#include "engine/BundleLauncher.h"
#include "engine/CodeSignatureVerifier.h"
#include "engine/Installer.h"
#include "engine/SevenZipUnarchiver.h"
#include "kit/Termination.h"
#include "support/BuildSettings.h"
#include "support/SharedHttpClient.h"

#include <atomic>
#include <mutex>

namespace engine {

namespace {

std::mutex reporterMutex;
std::function<void(const std::string&, const std::string&)> sharedReporter;

void reportToShared(const std::string& type, const std::string& message) {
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
        Dependencies dependencies;
        dependencies.locations = &InstallerLocations::standard;
        dependencies.downloads = support::sharedHttpClient();
        auto unarchiver = std::make_shared<SevenZipUnarchiver>(&reportToShared);
        dependencies.verifier = std::make_shared<CodeSignatureVerifier>(
            support::build::signingPublicKey, unarchiver->digests());
        dependencies.unarchiver = std::move(unarchiver);
        dependencies.mover = std::make_shared<ApplicationsMover>(&reportToShared);
        dependencies.launcher = std::make_shared<BundleLauncher>();
        dependencies.terminateApplication = &kit::requestTermination;
        dependencies.reportError = &reportToShared;
        auto* made =
            new std::shared_ptr<Installer>(std::make_shared<Installer>(std::move(dependencies)));
        madeShared.store(made->get(), std::memory_order_release);
        return made;
    }();
    return **instance;
}

} // namespace engine
