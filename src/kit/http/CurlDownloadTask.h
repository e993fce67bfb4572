#pragma once

#include "kit/http/CurlWorker.h"
#include "kit/http/DownloadClient.h"
#include "kit/http/PartialDownload.h"
#include "kit/http/ResumeDecision.h"
#include "kit/http/ResumeRecord.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kit {

// One file download on the worker: the transfer's mechanics (curl's set-up, the
// answer's head, the body handed to the partial file, checkpoints, the stall
// timeout and the pace of progress reports). What the answer means for the bytes
// on disk is decideResume's; the partial file and its record are
// PartialDownload's.
//
// The DownloadTask calls come from any thread (the application's main thread in
// practice); the CurlTransfer calls and everything they touch belong to the
// worker thread. Progress and completion are delivered on the main queue.
class CurlDownloadTask final : public DownloadTask, public CurlTransfer {
public:
    struct Plan {
        std::string url;
        std::filesystem::path destination;
        // Present when continuing an earlier transfer.
        std::optional<ResumeRecord> resumeFrom;
        // Why the resume data given cannot be used; the task fails when started.
        std::optional<std::string> rejection;
    };

    CurlDownloadTask(std::weak_ptr<CurlWorker> worker, Plan plan);
    ~CurlDownloadTask() override;

    void setProgressHandler(std::function<void(double fraction)> handler) override;
    void setCompletionHandler(std::function<void(const DownloadOutcome&)> handler) override;
    void setCheckpointHandler(std::function<void(const ResumeData&)> handler) override;
    void start() override;
    std::optional<int> responseStatus() const override;
    void cancelProducingResumeData(std::function<void(std::optional<ResumeData>)> handler) override;

    void begin(CurlWorker& worker) override;
    void finished(CURLcode result) override;
    void abandoned() override;
    std::optional<Clock::time_point> deadline() const override;
    void tick(CurlWorker& worker, Clock::time_point now) override;

private:
    enum class Phase { idle, started, cancelled };

    static int requestReady(void* task, char* primaryIp, char* localIp, int primaryPort,
                            int localPort);
    static size_t receiveHeader(char* data, size_t size, size_t count, void* task);
    static size_t receiveBody(char* data, size_t size, size_t count, void* task);
    bool headEnded();
    bool acceptResponse();
    void completeFile();
    void cancel(CurlWorker& worker, const std::function<void(std::optional<ResumeData>)>& handler);
    void fail(DownloadError error);
    void stopTransfer();
    void checkpoint();
    void reportProgress(Clock::time_point now);
    void deliverProgress(double fraction);
    void complete(DownloadOutcome outcome);
    // A handler as set now: copied under the lock, called outside it.
    template <typename Handler> Handler current(const Handler& handler) const {
        std::lock_guard lock(mutex_);
        return handler;
    }

    const std::weak_ptr<CurlWorker> worker_;
    const Plan plan_;

    // Any thread.
    mutable std::mutex mutex_;
    Phase phase_ = Phase::idle;
    std::function<void(double)> progressHandler_;
    std::function<void(const DownloadOutcome&)> completionHandler_;
    std::function<void(const ResumeData&)> checkpointHandler_;
    std::atomic<int> status_ = 0;
    std::atomic<bool> completed_ = false;

    // Worker thread.
    PartialDownload partial_;
    EasyHandle easy_;
    HeaderList requestHeaders_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    bool running_ = false;
    // Until a connection is up the connect timeout rules; the stall timeout
    // counts from the request on.
    bool connected_ = false;
    std::chrono::milliseconds stallTimeout_{};
    Clock::time_point lastActivity_;
    // The bytes on disk were found to be the whole file.
    bool alreadyComplete_ = false;
    // The head being received; several arrive with redirects.
    ResponseHead head_;
    bool headHasLocation_ = false;
    // The response whose body is being written, once there is one.
    bool accepted_ = false;
    std::uint64_t received_ = 0;
    // Bytes on disk at the last checkpoint.
    std::uint64_t checkpointed_ = 0;
    std::optional<DownloadError> failure_;
    bool progressPending_ = false;
    double lastFraction_ = -1;
    Clock::time_point nextProgress_;
};

} // namespace kit
