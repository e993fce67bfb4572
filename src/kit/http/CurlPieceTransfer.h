#pragma once

#include "kit/http/CurlWorker.h"
#include "kit/http/DownloadError.h"
#include "kit/http/PartialDownload.h"
#include "kit/http/PieceAnswer.h"
#include "kit/http/ResponseHeadReader.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {

class CurlPieceTransfer;

// How a piece's transfer ended.
struct PieceEnd {
    enum class Kind {
        // Every byte of the piece is on disk (or in its writer's buffer, which
        // was flushed).
        done,
        // The answer was not the piece: answer says what it was.
        answerRefused,
        // The transfer failed: error says how.
        failed,
    };

    Kind kind = Kind::failed;
    PieceAnswer answer;
    std::optional<DownloadError> error;
};

// The download a piece transfer works for. Called on the worker thread.
class PieceTransferOwner {
public:
    using Clock = CurlTransfer::Clock;

    virtual ~PieceTransferOwner() = default;
    // The answer is the piece asked for; its body follows.
    virtual void pieceAccepted(CurlPieceTransfer& piece) = 0;
    // bytes more of the piece went to its writer.
    virtual void pieceReceived(CurlPieceTransfer& piece, std::size_t bytes) = 0;
    // The transfer is over, its writer flushed; it is out of the worker.
    virtual void pieceEnded(CurlPieceTransfer& piece, CurlWorker& worker, const PieceEnd& end) = 0;
    // The client closes: the transfer is gone.
    virtual void pieceAbandoned(CurlPieceTransfer& piece) = 0;
    // The owner's own timers, which its pieces keep alive.
    virtual std::optional<Clock::time_point> ownerDeadline() const = 0;
    virtual void ownerTick(CurlWorker& worker, Clock::time_point now) = 0;
};

// One more connection of a download: asks the server for one piece of the
// file with a range request, checks that the answer is that piece of the same
// file and writes it in place. When the piece is done the owner may hand the
// same connection the next one.
class CurlPieceTransfer final : public CurlTransfer {
public:
    CurlPieceTransfer(std::shared_ptr<PieceTransferOwner> owner, int number);
    ~CurlPieceTransfer() override;

    // Asks for piece on this transfer's connection (a new one the first time):
    // false when the request could not be made.
    bool start(CurlWorker& worker, const std::string& url, const FileIdentity& file,
               ByteRange piece, std::unique_ptr<PartialDownload::PieceWriter> writer);
    // Stops the transfer where it is; its writer is flushed. The failure of a
    // write, if one failed.
    std::optional<DownloadError> stop(CurlWorker& worker);

    int number() const { return number_; }
    bool running() const { return running_; }
    bool accepted() const { return accepted_; }
    // The bytes still to come: from the next one to the end.
    ByteRange remaining() const { return {position(), end_}; }
    // The bytes this connection answers for: those it wrote and those to come.
    ByteRange owned() const { return {requested_.begin, end_}; }
    // Another connection takes the bytes from end on.
    void shortenTo(std::uint64_t end) { end_ = std::max(end, position()); }

    void begin(CurlWorker&) override {}
    void finished(CURLcode result) override;
    void abandoned() override;
    std::optional<Clock::time_point> deadline() const override;
    void tick(CurlWorker& worker, Clock::time_point now) override;

private:
    static size_t receiveHeader(char* data, size_t size, size_t count, void* transfer);
    static size_t receiveBody(char* data, size_t size, size_t count, void* transfer);
    static int requestReady(void* transfer, char*, char*, int, int);
    std::uint64_t position() const { return writer_ ? writer_->position() : requested_.begin; }
    void end(CurlWorker& worker, PieceEnd how);

    const std::shared_ptr<PieceTransferOwner> owner_;
    const int number_;
    std::weak_ptr<CurlWorker> worker_;
    FileIdentity file_;
    ByteRange requested_;
    std::uint64_t end_ = 0;
    std::unique_ptr<PartialDownload::PieceWriter> writer_;
    EasyHandle easy_;
    HeaderList requestHeaders_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    ResponseHeadReader reader_;
    bool running_ = false;
    bool connected_ = false;
    bool accepted_ = false;
    // The piece was cut short by another connection and this one reached the
    // new end: the rest of the answer is not wanted.
    bool reachedEnd_ = false;
    std::optional<PieceAnswer> refusal_;
    std::optional<DownloadError> writeFailure_;
    std::chrono::milliseconds stallTimeout_{};
    Clock::time_point lastActivity_;
};

} // namespace kit
