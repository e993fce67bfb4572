#include "kit/http/CurlHttpClient.h"

#include "kit/Dispatch.h"
#include "kit/http/CurlDataTask.h"
#include "kit/http/CurlWorker.h"

#include <pthread.h>

namespace kit {

namespace {

// Downloads arrive in the next step; until then they fail cleanly.
class UnavailableDownload final : public DownloadTask {
public:
    void setProgressHandler(std::function<void(double)>) override {}
    void setCompletionHandler(std::function<void(const DownloadOutcome&)> handler) override {
        completion_ = std::move(handler);
    }
    void start() override {
        DownloadOutcome outcome;
        outcome.error = DownloadError{1, "Downloads are not available yet"};
        kit::mainAsync([completion = completion_, outcome] {
            if (completion) {
                completion(outcome);
            }
        });
    }
    std::optional<int> responseStatus() const override { return std::nullopt; }
    void
    cancelProducingResumeData(std::function<void(std::optional<ResumeData>)> handler) override {
        handler(std::nullopt);
    }

private:
    std::function<void(const DownloadOutcome&)> completion_;
};

} // namespace

CurlHttpClient::CurlHttpClient(Settings settings)
    : worker_(std::make_shared<CurlWorker>(std::move(settings))),
      thread_([worker = worker_] { worker->run(); }) {
    pthread_setname_np(thread_.native_handle(), "http");
}

CurlHttpClient::~CurlHttpClient() {
    worker_->stop();
    // A completion that drops the last reference to the client runs on the
    // worker thread itself, which cannot join itself: it finishes alone, holding
    // its own reference to the worker.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

std::optional<std::string> CurlHttpClient::extraCaFileError() const {
    return worker_->extraCaFileError();
}

void CurlHttpClient::send(HttpRequest request, std::function<void(HttpResult)> completion) {
    auto task = std::make_shared<CurlDataTask>(std::move(request), std::move(completion));
    worker_->post([task](CurlWorker& worker) { task->begin(worker); });
}

std::shared_ptr<DownloadTask> CurlHttpClient::download(const std::string&,
                                                       const std::filesystem::path&) {
    return std::make_shared<UnavailableDownload>();
}

std::shared_ptr<DownloadTask> CurlHttpClient::resume(const ResumeData&,
                                                     const std::filesystem::path&) {
    return std::make_shared<UnavailableDownload>();
}

} // namespace kit
