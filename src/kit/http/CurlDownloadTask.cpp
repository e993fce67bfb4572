#include "kit/http/CurlDownloadTask.h"

#include "kit/Dispatch.h"
#include "kit/http/CurlTransferError.h"

#include <charconv>

namespace kit {

namespace {

// Progress is coalesced to what a display can show, however fast the bytes come.
constexpr auto progressInterval = std::chrono::microseconds(1'000'000 / 60);
constexpr long receiveBufferSize = 256 * 1024;
// Resume data is recorded about once a megabyte on disk: often enough that a
// killed process loses little, seldom enough that the record, rewritten on disk
// each time, is no burden.
constexpr std::uint64_t checkpointInterval = 1024 * 1024;

std::optional<std::uint64_t> parseNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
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

    easy_ = worker.makeEasy(plan_.url, errorBuffer_);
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
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, receiveBufferSize);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CurlDownloadTask::requestReady);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlDownloadTask::receiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlDownloadTask::receiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    if (const std::uint64_t kept = partial_.bytesKept(); kept > 0) {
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
    const CurlHeaderLine line = CurlHeaderLine::parse(std::string_view(data, size * count));
    switch (line.kind) {
    case CurlHeaderLine::Kind::status:
        self.head_ = ResponseHead{};
        self.head_.status = line.status;
        self.headHasLocation_ = false;
        break;
    case CurlHeaderLine::Kind::field:
        if (line.is("ETag")) {
            self.head_.etag = line.value;
        } else if (line.is("Last-Modified")) {
            self.head_.lastModified = line.value;
        } else if (line.is("Content-Range")) {
            self.head_.contentRange = line.value;
        } else if (line.is("Content-Length")) {
            self.head_.contentLength = parseNumber(line.value);
        } else if (line.is("Location")) {
            self.headHasLocation_ = true;
        }
        break;
    case CurlHeaderLine::Kind::end:
        if (!self.headEnded()) {
            // curl ends the transfer with a write error; failure_ says why.
            return 0;
        }
        break;
    case CurlHeaderLine::Kind::other:
        break;
    }
    return size * count;
}

bool CurlDownloadTask::headEnded() {
    const int status = head_.status;
    if (accepted_ || status < 200) {
        // Trailers after the body, or an interim answer such as 100 Continue.
        return true;
    }
    if (status >= 300 && status < 400 && headHasLocation_) {
        // curl follows it (or refuses to, which ends the transfer with its error).
        return true;
    }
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
    if (auto failed = self.partial_.append(data, length)) {
        self.failure_ = std::move(failed);
        return 0;
    }
    self.received_ += length;
    self.progressPending_ = true;
    self.checkpoint();
    return length;
}

void CurlDownloadTask::finished(CURLcode result) {
    running_ = false;
    if (alreadyComplete_) {
        completeFile();
        return;
    }
    if (auto failed = partial_.close(); failed && !failure_) {
        failure_ = std::move(failed);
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
    if (!failure_ && expected && onDisk < *expected) {
        // A connection closed cleanly before the end: what came is kept.
        failure_ = curlDownloadError(CURLE_PARTIAL_FILE, "The transfer ended after " +
                                                             std::to_string(onDisk) + " of " +
                                                             std::to_string(*expected) + " bytes");
    }
    if (failure_) {
        fail(*failure_);
        return;
    }
    completeFile();
}

void CurlDownloadTask::completeFile() {
    if (auto finished = partial_.finish(); !finished) {
        fail(finished.error());
        return;
    }
    easy_.reset();
    if (lastFraction_ < 1.0) {
        lastFraction_ = 1.0;
        deliverProgress(1.0);
    }
    DownloadOutcome outcome;
    outcome.joinedFromTwoServers = partial_.joined();
    complete(std::move(outcome));
}

void CurlDownloadTask::stopTransfer() {
    running_ = false;
    partial_.close();
    easy_.reset();
}

void CurlDownloadTask::fail(DownloadError error) {
    stopTransfer();
    auto resumeData = partial_.takeResumeData();
    complete(DownloadOutcome{std::move(error), std::move(resumeData)});
}

void CurlDownloadTask::cancel(CurlWorker& worker,
                              const std::function<void(std::optional<ResumeData>)>& handler) {
    if (!running_) {
        if (handler) {
            handler(std::nullopt);
        }
        return;
    }
    worker.remove(easy_.get());
    stopTransfer();
    auto resumeData = partial_.takeResumeData();
    if (handler) {
        handler(resumeData);
    }
    complete(DownloadOutcome{DownloadError::cancelled("The download was cancelled"), resumeData});
}

void CurlDownloadTask::abandoned() {
    fail(DownloadError::cancelled("The download was cancelled: the HTTP client closed"));
}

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
    std::optional<Clock::time_point> next;
    if (connected_) {
        next = lastActivity_ + stallTimeout_;
    }
    if (progressPending_) {
        next = std::min(next.value_or(nextProgress_), nextProgress_);
    }
    return next;
}

void CurlDownloadTask::tick(CurlWorker& worker, Clock::time_point now) {
    if (!running_) {
        return;
    }
    if (connected_ && now - lastActivity_ >= stallTimeout_) {
        worker.remove(easy_.get());
        fail(curlDownloadError(CURLE_OPERATION_TIMEDOUT,
                               "No data arrived for " + describeDuration(stallTimeout_)));
        return;
    }
    if (progressPending_ && now >= nextProgress_) {
        reportProgress(now);
    }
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
    const double fraction = std::min(1.0, static_cast<double>(partial_.bytesKept() + received_) /
                                              static_cast<double>(*expected));
    if (fraction == lastFraction_) {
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
