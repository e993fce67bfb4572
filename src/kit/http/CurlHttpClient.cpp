#include "kit/http/CurlHttpClient.h"

#include "kit/http/CurlDataTask.h"
#include "kit/http/CurlDownloadTask.h"
#include "kit/http/CurlWorker.h"
#include "kit/http/PartialDownload.h"
#include "kit/http/ResumeRecord.h"
#include "kit/http/SystemCertificates.h"

#include <pthread.h>

namespace kit {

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
    if (!worker_->post([task](CurlWorker& worker) { task->begin(worker); })) {
        // Sent from a completion while the client closes: answered at once, so
        // that the completion still runs exactly once.
        task->abandoned();
    }
}

void CurlHttpClient::prepare() {
    initialiseCurl();
}

void CurlHttpClient::prepareTrust() {
    SystemCertificates::shared();
}

std::shared_ptr<DownloadTask> CurlHttpClient::download(const std::string& url,
                                                       const std::filesystem::path& destination) {
    CurlDownloadTask::Plan plan;
    plan.url = url;
    plan.destination = destination;
    return std::make_shared<CurlDownloadTask>(worker_, std::move(plan));
}

std::shared_ptr<DownloadTask> CurlHttpClient::resume(const ResumeData& resumeData,
                                                     const std::string& url,
                                                     const std::filesystem::path& destination) {
    CurlDownloadTask::Plan plan;
    plan.url = url;
    plan.destination = destination;
    auto record = ResumeRecord::decoded(resumeData);
    if (!record) {
        plan.rejection = "The resume data cannot be used: " + record.error();
    } else if (record->partialFile.lexically_normal() !=
               PartialDownload::fileFor(destination).lexically_normal()) {
        // The record names the file it continues; one that names any other file
        // would have us shorten and overwrite it.
        plan.rejection = "The resume data cannot be used: it belongs to another destination";
    } else {
        plan.resumeFrom = std::move(*record);
    }
    return std::make_shared<CurlDownloadTask>(worker_, std::move(plan));
}

} // namespace kit
