#include "engine/Installer.h"

#include "kit/Dispatch.h"
#include "kit/Termination.h"
#include "support/Log.h"

namespace engine {

namespace {

// Stands in for the transfer, unpacking, moving and launching steps until this
// build has them: every attempt fails with a clear log line instead of crashing.
class UnavailableSteps final : public kit::DownloadClient,
                               public Unarchiver,
                               public AppMover,
                               public AppLauncher {
public:
    class FailingTask final : public kit::DownloadTask {
    public:
        void setProgressHandler(std::function<void(double)>) override {}
        void
        setCompletionHandler(std::function<void(const kit::DownloadOutcome&)> handler) override {
            completion_ = std::move(handler);
        }
        void start() override {
            kit::DownloadOutcome outcome;
            outcome.error = kit::DownloadError{1, "This build cannot download yet"};
            kit::mainAsync([completion = completion_, outcome] { completion(outcome); });
        }
        std::optional<int> responseStatus() const override { return std::nullopt; }
        void cancelProducingResumeData(
            std::function<void(std::optional<kit::ResumeData>)> handler) override {
            handler(std::nullopt);
        }

    private:
        std::function<void(const kit::DownloadOutcome&)> completion_;
    };

    std::shared_ptr<kit::DownloadTask> download(const std::string&,
                                                const std::filesystem::path&) override {
        return std::make_shared<FailingTask>();
    }
    std::shared_ptr<kit::DownloadTask> resume(const kit::ResumeData&,
                                              const std::filesystem::path&) override {
        return std::make_shared<FailingTask>();
    }
    bool unarchive(const InstallerLocations&) override {
        Log::error("This build cannot unarchive yet");
        return false;
    }
    MoveOutcome moveToApplications(const std::filesystem::path&) override {
        return MoveOutcome{
            MoveOutcome::Kind::failed, {}, "Failed to move Tavo to Applications Directory"};
    }
    bool launch(const std::filesystem::path&) override { return false; }
};

} // namespace

Installer& Installer::shared() {
    static const std::shared_ptr<Installer> instance = [] {
        auto steps = std::make_shared<UnavailableSteps>();
        Dependencies dependencies;
        dependencies.locations = &InstallerLocations::standard;
        dependencies.downloads = steps;
        dependencies.unarchiver = steps;
        dependencies.mover = steps;
        dependencies.launcher = steps;
        dependencies.terminateApplication = &kit::requestTermination;
        dependencies.reportError = [](const std::string&, const std::string&) {
        };
        return std::make_shared<Installer>(std::move(dependencies));
    }();
    return *instance;
}

} // namespace engine
