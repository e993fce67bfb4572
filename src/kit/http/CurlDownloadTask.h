#pragma once

#include "kit/http/ConnectionRamp.h"
#include "kit/http/CurlPieceTransfer.h"
#include "kit/http/CurlWorker.h"
#include "kit/http/DownloadClient.h"
#include "kit/http/PartialDownload.h"
#include "kit/http/PiecePlanner.h"
#include "kit/http/ResponseHeadReader.h"
#include "kit/http/ResumeDecision.h"
#include "kit/http/ResumeRecord.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kit {

// One file download on the worker: the transfer's mechanics (curl's set-up, the
// answer's head, the body handed to the partial file, checkpoints, the stall
// timeout and the pace of progress reports). What the answer means for the bytes
// on disk is decideResume's; the partial file and its record are
// PartialDownload's.
//
// The first connection asks for the file (or the rest of it) from its first
// missing byte on. Once that answer gives the file's size and a validator,
// more connections may each take a piece of what is left (CurlPieceTransfer):
// a second one first, whose answer shows whether the server serves pieces of
// this file, then as many as the ConnectionRamp finds worth it. The first
// connection then stops where the next piece begins. Progress, checkpoints and
// the outcome are those of the whole file.
//
// The DownloadTask calls come from any thread (the application's main thread in
// practice); the CurlTransfer calls and everything they touch belong to the
// worker thread. Progress and completion are delivered on the main queue.
class CurlDownloadTask final : public DownloadTask, public CurlTransfer, public PieceTransferOwner {
public:
    using Clock = CurlTransfer::Clock;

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

    void pieceAccepted(CurlPieceTransfer& piece) override;
    void pieceReceived(CurlPieceTransfer& piece, std::size_t bytes) override;
    void pieceEnded(CurlPieceTransfer& piece, CurlWorker& worker, const PieceEnd& end) override;
    void pieceAbandoned(CurlPieceTransfer& piece) override;
    std::optional<Clock::time_point> ownerDeadline() const override;
    void ownerTick(CurlWorker& worker, Clock::time_point now) override;

private:
    // The throughput measured for the ConnectionRamp.
    struct Window {
        Clock::time_point start;
        std::uint64_t receivedAtStart = 0;
        int connections = 0;
    };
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
    // Whether more connections may come: the first answer told the file's
    // size and validator, and no answer said the server will not serve pieces.
    bool piecesPossible() const;
    int connectionCount() const;
    int receivingCount() const;
    // The first connection came to the end of its piece.
    bool reachedOwnEnd();
    void firstConnectionEnded(std::optional<DownloadError> failure);
    // Starts connections up to the ramp's count, each on the largest piece left.
    void addConnections(CurlWorker& worker);
    // Stops the connections past the ramp's count; their pieces go back.
    void dropConnections(CurlWorker& worker);
    // Hands piece the largest piece left, or lets it go.
    void continueOrRelease(CurlPieceTransfer& piece, CurlWorker& worker);
    std::optional<PieceTaken> takePiece();
    void forget(CurlPieceTransfer& piece);
    // With no connection left: the file is complete, or the download fails.
    void settle();
    void openWindow(Clock::time_point now);
    void measure(CurlWorker& worker, Clock::time_point now);
    void log(const std::string& line) const;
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
    ResponseHeadReader reader_;
    ResponseHead head_;
    // The response whose body is being written, once there is one.
    bool accepted_ = false;
    std::uint64_t received_ = 0;
    // Bytes on disk at the last checkpoint.
    std::uint64_t checkpointed_ = 0;
    std::optional<DownloadError> failure_;
    bool progressPending_ = false;
    // Received by every connection of this transfer.
    std::uint64_t receivedByAll_ = 0;

    // Worker thread: the connections beyond the first.
    std::string pieceUrl_;
    FileIdentity file_;
    // Where the first connection started and where it stops.
    std::uint64_t ownStart_ = 0;
    std::uint64_t ownEnd_ = 0;
    bool reachedOwnEnd_ = false;
    std::vector<std::shared_ptr<CurlPieceTransfer>> pieces_;
    int nextConnection_ = 2;
    int mostConnections_ = 1;
    // The further connections whose answer carried part of the file.
    std::set<int> carriers_;
    // A further connection's answer has shown that the server serves pieces.
    bool piecesServed_ = false;
    // An answer has shown that it does not: no more connections.
    bool piecesRefused_ = false;
    std::optional<ConnectionRamp> ramp_;
    std::optional<Window> window_;
    std::optional<DownloadError> lastFailure_;
    // What had arrived when a connection last came in place of the last one.
    std::uint64_t receivedAtLastRetry_ = 0;
    std::function<void(const std::string&)> log_;
    double lastFraction_ = -1;
    Clock::time_point nextProgress_;
};

} // namespace kit
