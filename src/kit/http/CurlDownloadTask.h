#pragma once

#include "kit/http/CurlWorker.h"
#include "kit/http/DownloadClient.h"
#include "kit/http/ResumeRecord.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// One file download on the worker. The body goes into a partial file beside the
// destination, which replaces the destination only once the whole body is there.
// A transfer interrupted after bytes reached the disk leaves resume data.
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

    // The partial file of a destination.
    static std::filesystem::path partialFileFor(const std::filesystem::path& destination);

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
    class PartialFile;
    enum class Phase { idle, started, cancelled };

    static int requestReady(void* task, char* primaryIp, char* localIp, int primaryPort,
                            int localPort);
    static size_t receiveHeader(char* data, size_t size, size_t count, void* task);
    static size_t receiveBody(char* data, size_t size, size_t count, void* task);
    bool headEnded();
    bool acceptResponse();
    // Why a part the server sent cannot continue the file on disk, if so.
    std::optional<std::string> partMismatch() const;
    bool refuseResume(std::string message);
    DownloadError writeFailure(const std::string& message, int errorNumber) const;
    void completeFile();
    void cancel(CurlWorker& worker, const std::function<void(std::optional<ResumeData>)>& handler);
    void fail(DownloadError error);
    std::optional<ResumeData> takeResumeData();
    std::optional<ResumeData> currentResumeData() const;
    void checkpoint();
    void reportProgress(Clock::time_point now);
    void complete(DownloadOutcome outcome);

    const std::weak_ptr<CurlWorker> worker_;
    const Plan plan_;
    const std::filesystem::path partialFile_;

    // Any thread.
    mutable std::mutex mutex_;
    Phase phase_ = Phase::idle;
    std::function<void(double)> progressHandler_;
    std::function<void(const DownloadOutcome&)> completionHandler_;
    std::function<void(const ResumeData&)> checkpointHandler_;
    std::atomic<int> status_ = 0;
    std::atomic<bool> completed_ = false;

    // Worker thread.
    EasyHandle easy_;
    HeaderList requestHeaders_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    bool running_ = false;
    // Until a connection is up the connect timeout rules; the stall timeout
    // counts from the request on.
    bool connected_ = false;
    std::chrono::milliseconds stallTimeout_{};
    Clock::time_point lastActivity_;
    // Bytes of the file that were on disk before this transfer and are kept.
    std::uint64_t kept_ = 0;
    // The whole size the resume record gave, when it did.
    std::optional<std::uint64_t> recordedTotal_;
    // The bytes on disk were found to be the whole file.
    bool alreadyComplete_ = false;
    // The head being received; several arrive with redirects.
    struct Head {
        int status = 0;
        bool hasLocation = false;
        std::string etag;
        std::string lastModified;
        std::string contentRange;
        std::optional<std::uint64_t> contentLength;
    } head_;
    // The response whose body is being written, once there is one.
    bool accepted_ = false;
    // A refusal by the server: what is on disk is of no use to a later attempt.
    bool refused_ = false;
    std::string etag_;
    std::string lastModified_;
    std::optional<std::uint64_t> expectedSize_;
    std::uint64_t received_ = 0;
    // Bytes on disk at the last checkpoint.
    std::uint64_t checkpointed_ = 0;
    std::unique_ptr<PartialFile> file_;
    std::optional<DownloadError> failure_;
    bool progressPending_ = false;
    double lastFraction_ = -1;
    Clock::time_point nextProgress_;
};

} // namespace kit
