/*
 * Runs one range request of a multi-connection download on a reusable curl easy handle, writing
 * the accepted bytes through a piece writer and reporting to its owner. start() builds the handle
 * once, with an If-Range header from the file's validator, then resets the per-piece state and
 * adds the handle to the worker. curl's callbacks mark the connection as up, judge the response
 * head and append body bytes up to end_, which shortenTo can lower while the piece runs.
 * finished(), a stall found by tick() and abandoned() each flush the writer and then tell the
 * owner how the piece ended.
 */
#include "kit/http/CurlPieceTransfer.h"

#include "kit/http/CurlTransferError.h"

#include <algorithm>

namespace kit {

CurlPieceTransfer::CurlPieceTransfer(std::shared_ptr<PieceTransferOwner> owner, int number)
    : owner_(std::move(owner)), number_(number) {}

CurlPieceTransfer::~CurlPieceTransfer() = default;

bool CurlPieceTransfer::start(CurlWorker& worker, const std::string& url, const FileIdentity& file,
                              ByteRange piece,
                              std::unique_ptr<PartialDownload::PieceWriter> writer) {
    // The handle, its callbacks and the If-Range header outlive each piece, so a later piece
    // reuses the connection and only the range and per-piece state change below.
    if (!easy_) {
        easy_ = worker.makeDownloadEasy(url, errorBuffer_,
                                        {&CurlPieceTransfer::requestReady,
                                         &CurlPieceTransfer::receiveHeader,
                                         &CurlPieceTransfer::receiveBody, this});
        // Either failure returns false before any per-piece state is set or the handle is added to
        // the worker.
        if (!easy_ || worker.proxyRefusal(url)) {
            return false;
        }
        // A server whose file changed answers with all of the new one, which
        // tells the download at once.
        requestHeaders_.reset(
            curl_slist_append(nullptr, ("If-Range: " + file.validator()).c_str()));
        curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, requestHeaders_.get());
    }
    // Held weakly: finished() reaches the worker through it and tells the owner nothing once the
    // worker is gone.
    worker_ = worker.weak_from_this();
    file_ = file;
    requested_ = piece;
    end_ = piece.end;
    writer_ = std::move(writer);
    // Reset for each piece, so a reused handle carries no earlier answer, refusal, write failure
    // or error text into this one.
    reader_ = ResponseHeadReader();
    accepted_ = false;
    reachedEnd_ = false;
    refusal_.reset();
    writeFailure_.reset();
    errorBuffer_[0] = '\0';
    // HTTP ranges are inclusive, so the half-open piece [1000, 2000) is requested as "1000-1999".
    curl_easy_setopt(easy_.get(), CURLOPT_RANGE,
                     (std::to_string(piece.begin) + "-" + std::to_string(piece.end - 1)).c_str());
    stallTimeout_ = worker.settings().stallTimeout;
    // Stalls only count once requestReady sets connected_, so the connect timeout rather than the
    // stall timeout covers connection setup.
    lastActivity_ = Clock::now();
    connected_ = false;
    // If the worker refuses the handle, running_ stays false and the caller learns it from the
    // false result.
    if (!worker.add(easy_.get(), shared_from_this())) {
        return false;
    }
    running_ = true;
    return true;
}

// Removing the handle takes it out of curl without a finished() call; the writer is flushed even
// when nothing was running, and a failed flush is returned.
std::optional<DownloadError> CurlPieceTransfer::stop(CurlWorker& worker) {
    if (running_) {
        worker.remove(easy_.get());
        running_ = false;
    }
    return writer_ ? writer_->flush() : std::nullopt;
}

// curl calls this once the connection is up, just before it sends the request; from then on a
// silence counts as a stall.
int CurlPieceTransfer::requestReady(void* transfer, char*, char*, int, int) {
    auto& self = *static_cast<CurlPieceTransfer*>(transfer);
    self.connected_ = true;
    self.lastActivity_ = Clock::now();
    return CURL_PREREQFUNC_OK;
}

size_t CurlPieceTransfer::receiveHeader(char* data, size_t size, size_t count, void* transfer) {
    auto& self = *static_cast<CurlPieceTransfer*>(transfer);
    self.lastActivity_ = Clock::now();
    // Lines are only consumed until the reader has a head to judge, and again once the piece has
    // been accepted.
    if (!self.reader_.read(std::string_view(data, size * count)) || self.accepted_) {
        return size * count;
    }
    const ResponseHead& head = self.reader_.head();
    // Interim answers (1xx) and redirects are passed over: curl reads another head after them, and
    // that head is the one judged.
    if (head.status < 200 || self.reader_.isRedirect()) {
        return size * count;
    }
    PieceAnswer answer = judgePieceAnswer(self.requested_, self.file_, head);
    if (answer.verdict != PieceAnswer::Verdict::accept) {
        // Returning fewer bytes than were given makes curl abort the transfer; finished() then
        // reports the refusal ahead of curl's error code.
        self.refusal_ = std::move(answer);
        return 0;
    }
    self.accepted_ = true;
    self.owner_->pieceAccepted(self);
    return size * count;
}

size_t CurlPieceTransfer::receiveBody(char* data, size_t size, size_t count, void* transfer) {
    auto& self = *static_cast<CurlPieceTransfer*>(transfer);
    const std::size_t length = size * count;
    self.lastActivity_ = Clock::now();
    // The bodies of heads that were passed over, such as a redirect's page, are dropped unwritten.
    if (!self.accepted_) {
        return length;
    }
    // shortenTo may have lowered end_ while bytes were in flight: with end_ 5000, position 4800
    // and 300 bytes arriving, 200 are written and the transfer is then cut off.
    const std::uint64_t room = self.end_ - self.position();
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, room));
    if (wanted > 0) {
        if (auto failed = self.writer_->append(data, wanted)) {
            self.writeFailure_ = std::move(failed);
            return 0;
        }
        self.owner_->pieceReceived(self, wanted);
    }
    // Returning 0 aborts curl's transfer; reachedEnd_ lets finished() count that abort as a
    // finished piece.
    if (wanted < length) {
        self.reachedEnd_ = true;
        return 0;
    }
    return length;
}

void CurlPieceTransfer::finished(CURLcode result) {
    running_ = false;
    PieceEnd how;
    // The outcome is picked in order: a write or flush failure beats a refusal, a refusal beats
    // success, and curl's error is reported only when the piece is incomplete.
    auto flushed = writer_ ? writer_->flush() : std::nullopt;
    if (writeFailure_ || flushed) {
        how.error = writeFailure_ ? writeFailure_ : flushed;
    } else if (refusal_) {
        how.kind = PieceEnd::Kind::answerRefused;
        how.answer = *refusal_;
    } else if (accepted_ && position() >= end_ && (result == CURLE_OK || reachedEnd_)) {
        how.kind = PieceEnd::Kind::done;
    } else if (result != CURLE_OK) {
        how.error = curlDownloadError(result, failureDetail().describe(result, errorBuffer_));
    } else {
        // curl reported success, but the body stopped before end_, so the piece counts as a
        // partial file.
        how.error = curlDownloadError(CURLE_PARTIAL_FILE,
                                      "The connection ended at byte " + std::to_string(position()) +
                                          " of the piece up to byte " + std::to_string(end_));
    }
    if (const auto worker = worker_.lock()) {
        end(*worker, std::move(how));
    }
}

void CurlPieceTransfer::end(CurlWorker& worker, PieceEnd how) {
    // The owner may start the next piece on this transfer: it must not go
    // away under the call.
    const auto self = shared_from_this();
    owner_->pieceEnded(*this, worker, how);
}

void CurlPieceTransfer::abandoned() {
    running_ = false;
    if (writer_) {
        writer_->flush();
    }
    owner_->pieceAbandoned(*this);
}

// The result is the earlier of the owner's deadline and, while connected, the stall limit: last
// activity at t with a 30 s timeout gives t + 30 s, unless the owner's deadline comes first.
std::optional<CurlTransfer::Clock::time_point> CurlPieceTransfer::deadline() const {
    std::optional<Clock::time_point> next = owner_->ownerDeadline();
    if (running_ && connected_) {
        next =
            std::min(next.value_or(lastActivity_ + stallTimeout_), lastActivity_ + stallTimeout_);
    }
    return next;
}

void CurlPieceTransfer::tick(CurlWorker& worker, Clock::time_point now) {
    // The piece is stopped first, so its handle is out of the worker before end() lets the owner
    // start the next piece on it.
    if (running_ && connected_ && now - lastActivity_ >= stallTimeout_) {
        stop(worker);
        PieceEnd how;
        how.error = curlDownloadError(CURLE_OPERATION_TIMEDOUT,
                                      "No data arrived on connection " + std::to_string(number_));
        end(worker, std::move(how));
        return;
    }
    // A stalled piece returns above, so the owner's timers run only on the ticks of pieces that
    // did not stall.
    owner_->ownerTick(worker, now);
}

} // namespace kit
