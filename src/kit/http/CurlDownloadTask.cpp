#include "kit/http/CurlDownloadTask.h"

#include "kit/Dispatch.h"
#include "kit/http/CurlTransferError.h"

#include "kit/http/PiecePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kit {

namespace {

// Progress is coalesced to what a display can show, however fast the bytes come.
constexpr auto progressInterval = std::chrono::microseconds(1'000'000 / 60);
// Resume data is recorded about once a megabyte on disk: often enough that a
// killed process loses little, seldom enough that the record, rewritten on disk
// each time, is no burden.
constexpr std::uint64_t checkpointInterval = 1024 * 1024;

// The throughput of a count of connections is measured over this long before
// the count changes again: long enough for a rate limit's pace to show, short
// enough that the count is found within a second or so.
constexpr auto measuringWindow = std::chrono::milliseconds(250);
// A piece smaller than this is not worth a request of its own.
constexpr std::uint64_t smallestPiece = 512 * 1024;
// More connections are only worth their start when this much is left, and
// more than a second of it at the present pace.
constexpr std::uint64_t leastWorthMoreConnections = 4 * 1024 * 1024;

std::string describeRate(double bytesPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB/s", bytesPerSecond / (1024.0 * 1024.0));
    return text;
}

std::string connections(int count) {
    return std::to_string(count) + (count == 1 ? " connection" : " connections");
}

std::string describeDuration(std::chrono::milliseconds duration) {
    if (duration.count() % 1000 == 0) {
        const auto seconds = duration.count() / 1000;
        return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
    }
    return std::to_string(duration.count()) + " ms";
}

} // namespace

CurlDownloadTask::CurlDownloadTask(std::weak_ptr<CurlWorker> worker, Plan plan)
    : worker_(std::move(worker)), plan_(std::move(plan)), partial_(plan_.url, plan_.destination) {}

CurlDownloadTask::~CurlDownloadTask() = default;

// --- Any thread -------------------------------------------------------------

void CurlDownloadTask::setProgressHandler(std::function<void(double)> handler) {
    std::lock_guard lock(mutex_);
    progressHandler_ = std::move(handler);
}

void CurlDownloadTask::setCompletionHandler(std::function<void(const DownloadOutcome&)> handler) {
    std::lock_guard lock(mutex_);
    completionHandler_ = std::move(handler);
}

void CurlDownloadTask::setCheckpointHandler(std::function<void(const ResumeData&)> handler) {
    std::lock_guard lock(mutex_);
    checkpointHandler_ = std::move(handler);
}

void CurlDownloadTask::start() {
    Phase before;
    {
        std::lock_guard lock(mutex_);
        before = phase_;
        if (phase_ == Phase::idle) {
            phase_ = Phase::started;
        }
    }
    if (before == Phase::started) {
        return;
    }
    if (before == Phase::cancelled) {
        complete(
            DownloadOutcome{DownloadError::cancelled("The download was cancelled"), std::nullopt});
        return;
    }
    auto self = std::static_pointer_cast<CurlDownloadTask>(shared_from_this());
    const auto worker = worker_.lock();
    if (!worker || !worker->post([self](CurlWorker& on) { self->begin(on); })) {
        complete(
            DownloadOutcome{DownloadError::cancelled("The HTTP client has closed"), std::nullopt});
    }
}

std::optional<int> CurlDownloadTask::responseStatus() const {
    const int status = status_.load();
    return status != 0 ? std::optional(status) : std::nullopt;
}

void CurlDownloadTask::cancelProducingResumeData(
    std::function<void(std::optional<ResumeData>)> handler) {
    Phase before;
    {
        std::lock_guard lock(mutex_);
        before = phase_;
        if (phase_ == Phase::idle) {
            phase_ = Phase::cancelled;
        }
    }
    const auto answerAtOnce = [&] {
        if (handler) {
            handler(std::nullopt);
        }
    };
    if (before != Phase::started) {
        answerAtOnce();
        return;
    }
    // The worker answers, in order after the start: the transfer may be running,
    // or have ended already (the client closing ends it too).
    auto self = std::static_pointer_cast<CurlDownloadTask>(shared_from_this());
    const auto worker = worker_.lock();
    if (!worker || !worker->post([self, handler](CurlWorker& on) { self->cancel(on, handler); })) {
        answerAtOnce();
    }
}

void CurlDownloadTask::complete(DownloadOutcome outcome) {
    if (completed_.exchange(true)) {
        return;
    }
    if (auto handler = current(completionHandler_)) {
        mainAsync(
            [handler = std::move(handler), outcome = std::move(outcome)] { handler(outcome); });
    }
}

// --- Worker thread ----------------------------------------------------------

void CurlDownloadTask::begin(CurlWorker& worker) {
    if (plan_.rejection) {
        complete(DownloadOutcome{DownloadError::resumeRefused(*plan_.rejection), std::nullopt});
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(plan_.destination.parent_path(), error);
    if (error) {
        complete(DownloadOutcome{DownloadError(DownloadError::Kind::file, error.value(),
                                               "Could not create " +
                                                   plan_.destination.parent_path().string() + ": " +
                                                   error.message()),
                                 std::nullopt});
        return;
    }
    if (plan_.resumeFrom) {
        if (auto continued = partial_.continueFrom(*plan_.resumeFrom); !continued) {
            complete(DownloadOutcome{continued.error(), std::nullopt});
            return;
        }
    }

    log_ = worker.settings().log;
    ramp_.emplace(worker.settings().maximumConnections);
    easy_ =
        worker.makeDownloadEasy(plan_.url, errorBuffer_,
                                {&CurlDownloadTask::requestReady, &CurlDownloadTask::receiveHeader,
                                 &CurlDownloadTask::receiveBody, this});
    if (!easy_) {
        complete(DownloadOutcome{
            curlDownloadError(CURLE_OUT_OF_MEMORY, "Could not start a download"), std::nullopt});
        return;
    }
    // Choosing the way (in makeEasy) may have found that the system's proxy
    // settings cannot be followed: that fails the download rather than letting
    // it go past the proxy.
    if (auto failure = worker.proxyRefusal(plan_.url)) {
        DownloadError error(DownloadError::Kind::proxy, 0, failure->description());
        error.proxy = std::move(failure);
        fail(std::move(error));
        return;
    }
    CURL* easy = easy_.get();
    // The first missing byte: a later one may be missing too, which another
    // request fetches once this one reaches the bytes after it.
    if (const std::uint64_t kept = partial_.onDisk().count; kept > 0) {
        curl_easy_setopt(easy, CURLOPT_RANGE, (std::to_string(kept) + "-").c_str());
        // If-Range makes a server whose file changed send all of the new one
        // (200) instead of a part that would not fit what is on disk. Only the
        // server that gave the validator can compare it: another one is asked
        // for the plain range, and decideResume checks its part.
        if (partial_.onDisk().sameServer) {
            requestHeaders_.reset(
                curl_slist_append(nullptr, ("If-Range: " + plan_.resumeFrom->validator()).c_str()));
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders_.get());
        }
    }

    stallTimeout_ = worker.settings().stallTimeout;
    lastActivity_ = Clock::now();
    nextProgress_ = lastActivity_;
    if (!worker.add(easy, shared_from_this())) {
        fail(curlDownloadError(CURLE_FAILED_INIT, "Could not start a download"));
        return;
    }
    running_ = true;
}

int CurlDownloadTask::requestReady(void* task, char*, char*, int, int) {
    auto& self = *static_cast<CurlDownloadTask*>(task);
    self.connected_ = true;
    self.lastActivity_ = Clock::now();
    return CURL_PREREQFUNC_OK;
}

size_t CurlDownloadTask::receiveHeader(char* data, size_t size, size_t count, void* task) {
    auto& self = *static_cast<CurlDownloadTask*>(task);
    self.lastActivity_ = Clock::now();
    if (self.reader_.read(std::string_view(data, size * count)) && !self.headEnded()) {
        // curl ends the transfer with a write error; failure_ says why.
        return 0;
    }
    return size * count;
}

bool CurlDownloadTask::headEnded() {
    if (accepted_ || reader_.head().status < 200) {
        // Trailers after the body, or an interim answer such as 100 Continue.
        return true;
    }
    if (reader_.isRedirect()) {
        // curl follows it (or refuses to, which ends the transfer with its error).
        return true;
    }
    head_ = reader_.head();
    return acceptResponse();
}

bool CurlDownloadTask::acceptResponse() {
    status_.store(head_.status);
    const ResumeDecision decision = decideResume(partial_.onDisk(), head_);
    switch (decision.action) {
    case ResumeDecision::Action::fail:
        if (!decision.keepsBytesOnDisk) {
            partial_.discard();
        }
        failure_ = decision.failure;
        return false;
    case ResumeDecision::Action::complete:
        alreadyComplete_ = true;
        partial_.completeAsIs();
        // Ends the transfer without reading the answer's body.
        return false;
    case ResumeDecision::Action::append:
    case ResumeDecision::Action::restart:
        break;
    }
    if (auto opened = partial_.open(decision, head_); !opened) {
        failure_ = opened.error();
        return false;
    }
    accepted_ = true;
    // A resumed download starts part of the way: the first report says how far.
    progressPending_ = true;

    ownStart_ = partial_.onDisk().count;
    ownEnd_ = std::numeric_limits<std::uint64_t>::max();
    if (const auto total = partial_.expectedSize()) {
        ownEnd_ = partial_.done().nextFrom(ownStart_).value_or(*total);
        // Further connections ask for pieces of this very file: the same
        // size, and the validator this server gave.
        const bool strongTag = !head_.etag.empty() && !head_.etag.starts_with("W/");
        file_ = FileIdentity{strongTag ? head_.etag : std::string(), head_.lastModified, *total};
        char* effective = nullptr;
        curl_easy_getinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &effective);
        pieceUrl_ = effective != nullptr ? effective : plan_.url;
        // A part sent for a range shows that the server serves pieces.
        piecesServed_ = head_.status == 206;
    }
    openWindow(Clock::now());
    return true;
}

size_t CurlDownloadTask::receiveBody(char* data, size_t size, size_t count, void* task) {
    auto& self = *static_cast<CurlDownloadTask*>(task);
    const std::size_t length = size * count;
    self.lastActivity_ = Clock::now();
    if (!self.accepted_) {
        // The body of an answer that is not the file, such as a redirect's.
        return length;
    }
    std::size_t wanted = length;
    const std::uint64_t position = self.ownStart_ + self.received_;
    if (self.ownEnd_ - position < length && self.reachedOwnEnd()) {
        wanted = static_cast<std::size_t>(self.ownEnd_ - position);
    }
    if (wanted > 0) {
        if (auto failed = self.partial_.append(data, wanted)) {
            self.failure_ = std::move(failed);
            return 0;
        }
        self.received_ += wanted;
        self.receivedByAll_ += wanted;
        self.progressPending_ = true;
        self.checkpoint();
    }
    return wanted == length ? length : 0;
}

bool CurlDownloadTask::reachedOwnEnd() {
    if (ownEnd_ >= file_.total) {
        // The end of the file: a longer body is the server's fault, which
        // the size check at the end reports.
        return false;
    }
    std::uint64_t next = partial_.done().nextFrom(ownEnd_).value_or(file_.total);
    bool owned = false;
    for (const auto& piece : pieces_) {
        const ByteRange range = piece->owned();
        // Until a further connection's answer has shown that the server
        // serves pieces, this one goes on over the piece it asked for.
        if (!piecesServed_ && !piece->accepted()) {
            piece->shortenTo(0);
            continue;
        }
        if (range.begin <= ownEnd_ && ownEnd_ < range.end) {
            owned = true;
        } else if (range.begin > ownEnd_) {
            next = std::min(next, range.begin);
        }
    }
    if (owned || next == ownEnd_) {
        reachedOwnEnd_ = true;
        return true;
    }
    // Nobody fetches the bytes that follow (a connection gave them back).
    ownEnd_ = next;
    return false;
}

void CurlDownloadTask::finished(CURLcode result) {
    const auto self = shared_from_this();
    running_ = false;
    if (alreadyComplete_) {
        completeFile();
        return;
    }
    if (auto failed = partial_.flush(); failed && !failure_) {
        failure_ = std::move(failed);
    }
    if (reachedOwnEnd_ && !failure_) {
        firstConnectionEnded(std::nullopt);
        return;
    }
    if (!failure_ && result != CURLE_OK) {
        failure_ = curlDownloadError(result, failureDetail().describe(result, errorBuffer_));
        if (const auto& proxy = failureDetail().proxy) {
            failure_->kind = DownloadError::Kind::proxy;
            failure_->proxy = proxy;
        }
    }
    if (!failure_ && !accepted_) {
        failure_ =
            DownloadError(DownloadError::Kind::unusableResponse, 0, "The server sent no file");
    }
    const std::uint64_t onDisk = partial_.bytesOnDisk();
    if (!failure_ && onDisk == 0 && head_.status != 204 && head_.status != 205) {
        partial_.discard();
        failure_ = DownloadError(DownloadError::Kind::unusableResponse, 0,
                                 "The server sent an empty file");
    }
    const auto expected = partial_.expectedSize();
    if (!failure_ && expected && ownStart_ + received_ < std::min(ownEnd_, *expected)) {
        // A connection closed cleanly before the end: what came is kept.
        failure_ = curlDownloadError(CURLE_PARTIAL_FILE, "The transfer ended after " +
                                                             std::to_string(onDisk) + " of " +
                                                             std::to_string(*expected) + " bytes");
    }
    firstConnectionEnded(failure_);
}

void CurlDownloadTask::firstConnectionEnded(std::optional<DownloadError> failure) {
    const auto worker = worker_.lock();
    if (failure && (pieces_.empty() || failure->kind == DownloadError::Kind::file ||
                    failure->isDiskFull() || !worker)) {
        fail(*failure);
        return;
    }
    if (failure) {
        // The other connections go on; the bytes this one did not get are
        // taken by the next that is free.
        log("Download: connection 1 failed: " + failure->message);
        lastFailure_ = std::move(failure);
        ramp_->refused(connectionCount());
    } else if (worker) {
        // The same connection count goes on: another takes the next piece.
        addConnections(*worker);
    }
    settle();
}

void CurlDownloadTask::completeFile() {
    if (auto closed = partial_.close()) {
        fail(*closed);
        return;
    }
    if (auto finished = partial_.finish(); !finished) {
        fail(finished.error());
        return;
    }
    easy_.reset();
    if (!carriers_.empty()) {
        log("Download: carried by " + connections(1 + static_cast<int>(carriers_.size())) + ", " +
            std::to_string(mostConnections_) + " at most at once");
    }
    if (lastFraction_ < 1.0) {
        lastFraction_ = 1.0;
        deliverProgress(1.0);
    }
    DownloadOutcome outcome;
    outcome.joinedFromTwoServers = partial_.joined();
    complete(std::move(outcome));
}

void CurlDownloadTask::stopTransfer() {
    // A connection that fails may end the download while the first one runs.
    if (const auto worker = worker_.lock()) {
        if (running_) {
            worker->remove(easy_.get());
        }
        for (const auto& piece : pieces_) {
            piece->stop(*worker);
        }
    }
    running_ = false;
    pieces_.clear();
    partial_.close();
    easy_.reset();
}

void CurlDownloadTask::fail(DownloadError error) {
    stopTransfer();
    auto resumeData = partial_.takeResumeData();
    complete(DownloadOutcome{std::move(error), std::move(resumeData)});
}

void CurlDownloadTask::cancel(CurlWorker&,
                              const std::function<void(std::optional<ResumeData>)>& handler) {
    const auto self = shared_from_this();
    if (!running_ && pieces_.empty()) {
        if (handler) {
            handler(std::nullopt);
        }
        return;
    }
    stopTransfer();
    auto resumeData = partial_.takeResumeData();
    if (handler) {
        handler(resumeData);
    }
    complete(DownloadOutcome{DownloadError::cancelled("The download was cancelled"), resumeData});
}

void CurlDownloadTask::abandoned() {
    const auto self = shared_from_this();
    fail(DownloadError::cancelled("The download was cancelled: the HTTP client closed"));
}

// --- Further connections ----------------------------------------------------

bool CurlDownloadTask::piecesPossible() const {
    return ramp_ && file_.total > 0 && !file_.validator().empty() && !piecesRefused_ &&
           !completed_.load();
}

int CurlDownloadTask::connectionCount() const {
    return (running_ ? 1 : 0) + static_cast<int>(pieces_.size());
}

int CurlDownloadTask::receivingCount() const {
    int count = running_ && accepted_ ? 1 : 0;
    for (const auto& piece : pieces_) {
        count += piece->running() && piece->accepted() ? 1 : 0;
    }
    return count;
}

std::optional<PieceTaken> CurlDownloadTask::takePiece() {
    std::vector<ByteRange> inFlight;
    std::vector<std::function<void(std::uint64_t)>> shorten;
    std::vector<ByteRange> owned;
    if (running_ && accepted_) {
        inFlight.push_back({ownStart_ + received_, ownEnd_});
        shorten.emplace_back(
            [this](std::uint64_t end) { ownEnd_ = std::max(end, ownStart_ + received_); });
        owned.push_back({ownStart_, ownEnd_});
    }
    for (const auto& piece : pieces_) {
        inFlight.push_back(piece->remaining());
        shorten.emplace_back([piece](std::uint64_t end) { piece->shortenTo(end); });
        owned.push_back(piece->owned());
    }
    auto taken =
        takeFarHalf(freePieces(file_.total, partial_.done(), owned), inFlight, smallestPiece);
    if (taken && taken->from) {
        shorten[*taken->from](taken->piece.begin);
    }
    return taken;
}

void CurlDownloadTask::addConnections(CurlWorker& worker) {
    while (piecesPossible() && connectionCount() < ramp_->target()) {
        // One further connection first: its answer shows whether the server
        // serves pieces of the file at all.
        if (!piecesServed_ && !pieces_.empty()) {
            break;
        }
        const auto taken = takePiece();
        if (!taken) {
            break;
        }
        auto piece = std::make_shared<CurlPieceTransfer>(
            std::static_pointer_cast<CurlDownloadTask>(shared_from_this()), nextConnection_++);
        pieces_.push_back(piece);
        if (!piece->start(worker, pieceUrl_, file_, taken->piece,
                          partial_.writerAt(taken->piece.begin))) {
            // What it was to fetch is free again for the others.
            forget(*piece);
            lastFailure_ = curlDownloadError(CURLE_FAILED_INIT, "Could not open a connection");
            break;
        }
        mostConnections_ = std::max(mostConnections_, connectionCount());
    }
    window_.reset();
}

void CurlDownloadTask::dropConnections(CurlWorker& worker) {
    while (connectionCount() > ramp_->target() && !pieces_.empty()) {
        const auto piece = pieces_.back();
        if (auto failed = piece->stop(worker)) {
            fail(*failed);
            return;
        }
        forget(*piece);
    }
    window_.reset();
}

void CurlDownloadTask::forget(CurlPieceTransfer& piece) {
    std::erase_if(pieces_, [&piece](const auto& kept) { return kept.get() == &piece; });
}

void CurlDownloadTask::pieceAccepted(CurlPieceTransfer& piece) {
    carriers_.insert(piece.number());
    if (!piecesServed_) {
        piecesServed_ = true;
        log("Download: the server serves pieces of the file (connection " +
            std::to_string(piece.number()) + ")");
    }
    openWindow(Clock::now());
}

void CurlDownloadTask::pieceReceived(CurlPieceTransfer&, std::size_t bytes) {
    receivedByAll_ += bytes;
    progressPending_ = true;
    checkpoint();
}

void CurlDownloadTask::pieceEnded(CurlPieceTransfer& piece, CurlWorker& worker,
                                  const PieceEnd& end) {
    const auto self = shared_from_this();
    if (completed_.load()) {
        forget(piece);
        return;
    }
    switch (end.kind) {
    case PieceEnd::Kind::done:
        continueOrRelease(piece, worker);
        break;
    case PieceEnd::Kind::answerRefused:
        log("Download: connection " + std::to_string(piece.number()) +
            " stopped: " + end.answer.reason);
        forget(piece);
        if (end.answer.verdict == PieceAnswer::Verdict::fileChanged) {
            // Nothing on disk belongs to the server's file any more.
            partial_.discard();
            fail(DownloadError::resumeRefused(
                "The file changed on the server during the download: " + end.answer.reason));
            return;
        }
        piecesRefused_ =
            piecesRefused_ || end.answer.verdict == PieceAnswer::Verdict::ignoresRanges;
        lastFailure_ = DownloadError(DownloadError::Kind::unusableResponse, 0,
                                     "Connection " + std::to_string(piece.number()) + ": " +
                                         end.answer.reason);
        ramp_->refused(connectionCount());
        break;
    case PieceEnd::Kind::failed:
        forget(piece);
        if (end.error->kind == DownloadError::Kind::file || end.error->isDiskFull()) {
            fail(*end.error);
            return;
        }
        log("Download: connection " + std::to_string(piece.number()) +
            " failed: " + end.error->message);
        lastFailure_ = end.error;
        ramp_->refused(connectionCount());
        break;
    }
    window_.reset();
    settle();
}

void CurlDownloadTask::continueOrRelease(CurlPieceTransfer& piece, CurlWorker& worker) {
    const auto taken = connectionCount() <= ramp_->target() ? takePiece() : std::nullopt;
    if (!taken || !piece.start(worker, pieceUrl_, file_, taken->piece,
                               partial_.writerAt(taken->piece.begin))) {
        forget(piece);
    }
}

void CurlDownloadTask::pieceAbandoned(CurlPieceTransfer&) {
    const auto self = shared_from_this();
    fail(DownloadError::cancelled("The download was cancelled: the HTTP client closed"));
}

void CurlDownloadTask::settle() {
    if (completed_.load() || connectionCount() > 0) {
        return;
    }
    const auto expected = partial_.expectedSize();
    // The last connection was turned away or failed while the others had
    // nothing left to take: one more takes what is missing, as long as bytes
    // came since the last such try.
    const bool missing = expected && partial_.bytesOnDisk() < *expected;
    if (missing && piecesServed_ && receivedByAll_ > receivedAtLastRetry_) {
        receivedAtLastRetry_ = receivedByAll_;
        if (const auto worker = worker_.lock()) {
            addConnections(*worker);
        }
        if (connectionCount() > 0) {
            return;
        }
    }
    // Of a file of no size it said, only the one connection's end tells.
    if (expected ? partial_.bytesOnDisk() >= *expected : !lastFailure_) {
        completeFile();
        return;
    }
    fail(lastFailure_.value_or(curlDownloadError(
        CURLE_PARTIAL_FILE, "The transfer ended after " + std::to_string(partial_.bytesOnDisk()) +
                                " of " + std::to_string(expected.value_or(0)) + " bytes")));
}

void CurlDownloadTask::openWindow(Clock::time_point now) {
    if (window_ || !piecesPossible() || ramp_->settled()) {
        return;
    }
    const int target = ramp_->target();
    if (connectionCount() == target && receivingCount() == target) {
        window_ = Window{now, receivedByAll_, target};
    }
}

void CurlDownloadTask::measure(CurlWorker& worker, Clock::time_point now) {
    if (!window_ || now - window_->start < measuringWindow) {
        return;
    }
    const Window window = *window_;
    window_.reset();
    if (receivingCount() != window.connections) {
        return;
    }
    const double seconds = std::chrono::duration<double>(now - window.start).count();
    const double rate = static_cast<double>(receivedByAll_ - window.receivedAtStart) / seconds;
    const double before = ramp_->bestRate();
    const int beforeCount = ramp_->bestCount();
    const std::uint64_t reached = partial_.bytesKept() + receivedByAll_;
    const std::uint64_t left = file_.total > reached ? file_.total - reached : 0;
    auto step = ramp_->measured(window.connections, rate);
    std::string line = "Download: " + connections(window.connections) + ", " + describeRate(rate);
    if (beforeCount > 0) {
        line += " (" + std::string(rate >= before ? "+" : "-") +
                describeRate(std::abs(rate - before)) + " against " + connections(beforeCount) +
                ")";
    }
    if (step == ConnectionRamp::Step::up &&
        (left < leastWorthMoreConnections || static_cast<double>(left) < rate)) {
        ramp_->hold();
        step = ConnectionRamp::Step::hold;
        line += "; too little left for more";
    }
    switch (step) {
    case ConnectionRamp::Step::up:
        log(line + "; trying " + connections(ramp_->target()));
        addConnections(worker);
        break;
    case ConnectionRamp::Step::back:
        log(line + "; back to " + connections(ramp_->target()));
        dropConnections(worker);
        break;
    case ConnectionRamp::Step::hold:
        log(line);
        break;
    }
}

void CurlDownloadTask::log(const std::string& line) const {
    if (log_) {
        log_(line);
    }
}

// --- Timers -----------------------------------------------------------------

void CurlDownloadTask::checkpoint() {
    // At the write that would take the disk past a megabyte from the last
    // checkpoint at the next write: so they are never more than a megabyte apart,
    // however the pieces fall.
    if (!partial_.isOpen() || partial_.bytesOnDisk() + PartialDownload::writeBufferSize <=
                                  checkpointed_ + checkpointInterval) {
        return;
    }
    auto data = partial_.resumeData();
    if (!data) {
        return;
    }
    checkpointed_ = partial_.bytesOnDisk();
    if (auto handler = current(checkpointHandler_)) {
        handler(*data);
    }
}

std::optional<CurlTransfer::Clock::time_point> CurlDownloadTask::deadline() const {
    if (!running_) {
        return std::nullopt;
    }
    std::optional<Clock::time_point> next = ownerDeadline();
    if (connected_) {
        next =
            std::min(next.value_or(lastActivity_ + stallTimeout_), lastActivity_ + stallTimeout_);
    }
    return next;
}

std::optional<CurlTransfer::Clock::time_point> CurlDownloadTask::ownerDeadline() const {
    std::optional<Clock::time_point> next;
    if (progressPending_) {
        next = nextProgress_;
    }
    if (window_) {
        const auto end = window_->start + measuringWindow;
        next = std::min(next.value_or(end), end);
    }
    return next;
}

void CurlDownloadTask::tick(CurlWorker& worker, Clock::time_point now) {
    const auto self = shared_from_this();
    if (!running_) {
        return;
    }
    if (connected_ && now - lastActivity_ >= stallTimeout_) {
        worker.remove(easy_.get());
        running_ = false;
        auto stalled = curlDownloadError(CURLE_OPERATION_TIMEDOUT,
                                         "No data arrived for " + describeDuration(stallTimeout_));
        if (auto failed = partial_.flush()) {
            stalled = std::move(*failed);
        }
        firstConnectionEnded(std::move(stalled));
        return;
    }
    ownerTick(worker, now);
}

void CurlDownloadTask::ownerTick(CurlWorker& worker, Clock::time_point now) {
    if (completed_.load()) {
        return;
    }
    if (progressPending_ && now >= nextProgress_) {
        reportProgress(now);
    }
    openWindow(now);
    measure(worker, now);
}

void CurlDownloadTask::reportProgress(Clock::time_point now) {
    progressPending_ = false;
    // Also when nothing is reported: the next look is due an interval later, not
    // with every piece of the body (a busy worker when the size is unknown).
    nextProgress_ = now + progressInterval;
    const auto expected = partial_.expectedSize();
    if (!expected || *expected == 0) {
        return;
    }
    const double fraction =
        std::min(1.0, static_cast<double>(partial_.bytesKept() + receivedByAll_) /
                          static_cast<double>(*expected));
    // Never back, whatever the connections do.
    if (fraction <= lastFraction_) {
        return;
    }
    lastFraction_ = fraction;
    deliverProgress(fraction);
}

void CurlDownloadTask::deliverProgress(double fraction) {
    if (auto handler = current(progressHandler_)) {
        mainAsync([handler = std::move(handler), fraction] { handler(fraction); });
    }
}

} // namespace kit
