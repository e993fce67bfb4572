#include "kit/http/CurlDownloadTask.h"

#include "kit/Dispatch.h"
#include "kit/http/ContentRange.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <expected>
#include <fcntl.h>
#include <unistd.h>

namespace kit {

namespace {

// Progress is coalesced to what a display can show, however fast the bytes come.
constexpr auto progressInterval = std::chrono::microseconds(1'000'000 / 60);
// Disk writes in pieces of several TLS records (curl hands over one record, 16
// KiB, at a time): far fewer system calls, while the buffer stays in the
// processor's cache between the copy into it and the copy out of it. A buffer
// of a megabyte measured slower than none at all.
constexpr std::size_t writeBufferSize = 256 * 1024;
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

bool isDiskFull(int errorNumber) {
    return errorNumber == ENOSPC || errorNumber == EDQUOT;
}

std::string describeDuration(std::chrono::milliseconds duration) {
    if (duration.count() % 1000 == 0) {
        const auto seconds = duration.count() / 1000;
        return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
    }
    return std::to_string(duration.count()) + " ms";
}

} // namespace

// The partial file, written through a large buffer. Counts what has actually
// reached the disk, which is what a later attempt may continue from.
class CurlDownloadTask::PartialFile {
public:
    // Opens path keeping its first keep bytes and dropping the rest. A download
    // from the first byte gets a new file, not an emptied one: ext4 writes a file
    // that was cut to nothing out to the disk in full as it is closed (its guard
    // for programs that rewrite a file in place), which held up the end of every
    // download by some tens of milliseconds.
    static std::expected<std::unique_ptr<PartialFile>, std::string>
    open(const std::filesystem::path& path, std::uint64_t keep) {
        if (keep == 0 && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
            return std::unexpected("Could not remove " + path.string() + ": " +
                                   std::strerror(errno));
        }
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            return std::unexpected("Could not open " + path.string() + ": " + std::strerror(errno));
        }
        if ((keep > 0 && ftruncate(descriptor, static_cast<off_t>(keep)) != 0) ||
            lseek(descriptor, static_cast<off_t>(keep), SEEK_SET) < 0) {
            const std::string message =
                "Could not prepare " + path.string() + ": " + std::strerror(errno);
            ::close(descriptor);
            return std::unexpected(message);
        }
        return std::unique_ptr<PartialFile>(new PartialFile(path, descriptor, keep));
    }

    ~PartialFile() { close(); }

    bool append(const char* data, std::size_t size) {
        if (buffer_.size() + size > writeBufferSize && !flush()) {
            return false;
        }
        if (size >= writeBufferSize) {
            return write(data, size);
        }
        buffer_.insert(buffer_.end(), data, data + size);
        return true;
    }

    // Writes what is buffered and closes the file; false when a write failed.
    bool close() {
        if (descriptor_ < 0) {
            return error_.empty();
        }
        flush();
        if (::close(descriptor_) != 0 && error_.empty()) {
            errorNumber_ = errno;
            error_ = "Could not write " + path_.string() + ": " + std::strerror(errno);
        }
        descriptor_ = -1;
        return error_.empty();
    }

    std::uint64_t bytesOnDisk() const { return bytesOnDisk_; }
    const std::string& error() const { return error_; }
    // The system's error number of the failed write, or 0.
    int errorNumber() const { return errorNumber_; }

private:
    PartialFile(std::filesystem::path path, int descriptor, std::uint64_t bytesOnDisk)
        : path_(std::move(path)), descriptor_(descriptor), bytesOnDisk_(bytesOnDisk) {
        buffer_.reserve(writeBufferSize);
    }

    bool flush() {
        const bool written = buffer_.empty() || write(buffer_.data(), buffer_.size());
        buffer_.clear();
        return written;
    }

    bool write(const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(descriptor_, data, size);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                errorNumber_ = written < 0 ? errno : ENOSPC;
                error_ = "Could not write " + path_.string() + ": " + std::strerror(errorNumber_);
                return false;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
            bytesOnDisk_ += static_cast<std::uint64_t>(written);
        }
        return true;
    }

    std::filesystem::path path_;
    int descriptor_;
    std::uint64_t bytesOnDisk_;
    std::vector<char> buffer_;
    std::string error_;
    int errorNumber_ = 0;
};

std::filesystem::path CurlDownloadTask::partialFileFor(const std::filesystem::path& destination) {
    auto partial = destination;
    partial += ".partial";
    return partial;
}

CurlDownloadTask::CurlDownloadTask(std::weak_ptr<CurlWorker> worker, Plan plan)
    : worker_(std::move(worker)), plan_(std::move(plan)),
      partialFile_(partialFileFor(plan_.destination)) {}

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
    const DownloadError cancelled{DownloadError::cancelledCode, "The download was cancelled"};
    if (before == Phase::cancelled) {
        complete(DownloadOutcome{cancelled, std::nullopt});
        return;
    }
    auto self = std::static_pointer_cast<CurlDownloadTask>(shared_from_this());
    const auto worker = worker_.lock();
    if (!worker || !worker->post([self](CurlWorker& on) { self->begin(on); })) {
        complete(DownloadOutcome{
            DownloadError{DownloadError::cancelledCode, "The HTTP client has closed"},
            std::nullopt});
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
    std::function<void(const DownloadOutcome&)> handler;
    {
        std::lock_guard lock(mutex_);
        handler = completionHandler_;
    }
    if (handler) {
        mainAsync(
            [handler = std::move(handler), outcome = std::move(outcome)] { handler(outcome); });
    }
}

// --- Worker thread ----------------------------------------------------------

void CurlDownloadTask::begin(CurlWorker& worker) {
    if (plan_.rejection) {
        complete(DownloadOutcome{
            DownloadError{DownloadError::resumeDataRejectedCode, *plan_.rejection}, std::nullopt});
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(plan_.destination.parent_path(), error);
    if (error) {
        complete(DownloadOutcome{
            DownloadError{DownloadError::fileCode, "Could not create " +
                                                       plan_.destination.parent_path().string() +
                                                       ": " + error.message()},
            std::nullopt});
        return;
    }
    if (plan_.resumeFrom) {
        const ResumeRecord& record = *plan_.resumeFrom;
        const auto size = std::filesystem::file_size(partialFile_, error);
        if (error || size < record.bytesOnDisk) {
            std::filesystem::remove(partialFile_, error);
            complete(DownloadOutcome{
                DownloadError{DownloadError::resumeDataRejectedCode,
                              "The resume data cannot be used: the partial file " +
                                  partialFile_.string() + " is missing or shorter than recorded"},
                std::nullopt});
            return;
        }
        // Bytes past the recorded count were never vouched for.
        std::filesystem::resize_file(partialFile_, record.bytesOnDisk, error);
        if (error) {
            complete(DownloadOutcome{DownloadError{DownloadError::fileCode,
                                                   "Could not shorten " + partialFile_.string() +
                                                       ": " + error.message()},
                                     std::nullopt});
            return;
        }
        kept_ = record.bytesOnDisk;
        etag_ = record.etag;
        lastModified_ = record.lastModified;
        recordedTotal_ = record.totalSize;
    }

    easy_ = worker.makeEasy(plan_.url, errorBuffer_);
    if (!easy_) {
        complete(DownloadOutcome{DownloadError{CURLE_OUT_OF_MEMORY, "Could not start a download"},
                                 std::nullopt});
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
    if (kept_ > 0) {
        // If-Range makes a server whose file changed send all of the new one
        // (200) instead of a part that would not fit what is on disk.
        curl_easy_setopt(easy, CURLOPT_RANGE, (std::to_string(kept_) + "-").c_str());
        requestHeaders_.reset(
            curl_slist_append(nullptr, ("If-Range: " + plan_.resumeFrom->validator()).c_str()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders_.get());
    }

    stallTimeout_ = worker.settings().stallTimeout;
    lastActivity_ = Clock::now();
    nextProgress_ = lastActivity_;
    if (!worker.add(easy, shared_from_this())) {
        fail(DownloadError{CURLE_FAILED_INIT, "Could not start a download"});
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
        self.head_ = Head{};
        self.head_.status = line.status;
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
            self.head_.hasLocation = true;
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
    if (status >= 300 && status < 400 && head_.hasLocation) {
        // curl follows it (or refuses to, which ends the transfer with its error).
        return true;
    }
    return acceptResponse();
}

bool CurlDownloadTask::acceptResponse() {
    const int status = head_.status;
    status_.store(status);
    const bool resumed = kept_ > 0;
    std::uint64_t keep = 0;
    if (resumed && status == 206) {
        if (auto mismatch = partMismatch()) {
            return refuseResume(*mismatch);
        }
        keep = kept_;
        expectedSize_ = parseContentRange(head_.contentRange)->size;
        if (!expectedSize_) {
            expectedSize_ = recordedTotal_;
        }
        if (!expectedSize_ && head_.contentLength) {
            expectedSize_ = kept_ + *head_.contentLength;
        }
    } else if (resumed && status == 416) {
        // Nothing is left past the bytes on disk. When they are the whole file
        // (an earlier transfer got all of the body and failed only after it,
        // perhaps on a length the server got wrong), the download is done; any
        // other size means another file.
        const auto range = parseContentRange(head_.contentRange);
        const auto size = range ? range->size : std::nullopt;
        if (size == kept_) {
            alreadyComplete_ = true;
            expectedSize_ = kept_;
            // Ends the transfer without reading the answer's body.
            return false;
        }
        return refuseResume(
            "The server's file is " +
            (size ? std::to_string(*size) + " bytes" : std::string("of no size it said")) +
            ", not the " + std::to_string(kept_) + " bytes on disk");
    } else if (resumed ? status == 200 : status >= 200 && status < 300) {
        // A fresh download, or a server that ignored the range or whose file
        // is not the one on disk: the whole file, from its first byte.
        kept_ = 0;
        recordedTotal_.reset();
        expectedSize_ = head_.contentLength;
        etag_ = head_.etag;
        lastModified_ = head_.lastModified;
    } else {
        // An error answer to a resume (a server or proxy in trouble, a rate
        // limit, one server without the file) says nothing against the bytes on
        // disk: they stay for the next attempt.
        refused_ = !resumed;
        failure_ =
            DownloadError{status, "The server answered with status " + std::to_string(status)};
        return false;
    }
    auto opened = PartialFile::open(partialFile_, keep);
    if (!opened) {
        failure_ = DownloadError{DownloadError::fileCode, opened.error()};
        return false;
    }
    file_ = std::move(*opened);
    accepted_ = true;
    // A resumed download starts part of the way: the first report says how far.
    progressPending_ = true;
    return true;
}

std::optional<std::string> CurlDownloadTask::partMismatch() const {
    const auto range = parseContentRange(head_.contentRange);
    if (!range || range->first != kept_) {
        // Appending another part would corrupt the file.
        return "The server sent a part that does not start at byte " + std::to_string(kept_);
    }
    // A proxy that ignores If-Range answers with a part of whatever it has:
    // only a part of the same version continues the file.
    const ResumeRecord& record = *plan_.resumeFrom;
    const bool sameVersion = !record.etag.empty() ? head_.etag == record.etag
                                                  : head_.lastModified == record.lastModified;
    if (!sameVersion) {
        return std::string("The server sent a part of another version of the file");
    }
    if (range->size && recordedTotal_ && *range->size != *recordedTotal_) {
        return "The server's file is " + std::to_string(*range->size) + " bytes, not the " +
               std::to_string(*recordedTotal_) + " recorded";
    }
    return std::nullopt;
}

bool CurlDownloadTask::refuseResume(std::string message) {
    // What is on disk is of no use with this server's file; a download from
    // the first byte may still succeed.
    refused_ = true;
    failure_ = DownloadError{DownloadError::resumeDataRejectedCode, std::move(message)};
    return false;
}

DownloadError CurlDownloadTask::writeFailure(const std::string& message, int errorNumber) const {
    if (!isDiskFull(errorNumber)) {
        return DownloadError{DownloadError::fileCode, message};
    }
    DownloadError error{DownloadError::diskFullCode, message};
    const std::uint64_t onDisk = file_ ? file_->bytesOnDisk() : kept_;
    if (expectedSize_) {
        error.bytesNeeded = *expectedSize_ > onDisk ? *expectedSize_ - onDisk : 0;
    }
    return error;
}

size_t CurlDownloadTask::receiveBody(char* data, size_t size, size_t count, void* task) {
    auto& self = *static_cast<CurlDownloadTask*>(task);
    const std::size_t length = size * count;
    self.lastActivity_ = Clock::now();
    if (!self.accepted_) {
        // The body of an answer that is not the file, such as a redirect's.
        return length;
    }
    if (!self.file_->append(data, length)) {
        self.failure_ = self.writeFailure(self.file_->error(), self.file_->errorNumber());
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
    if (file_ && !file_->close() && !failure_) {
        failure_ = writeFailure(file_->error(), file_->errorNumber());
    }
    if (!failure_ && result != CURLE_OK) {
        failure_ = DownloadError{result, failureDetail().describe(result, errorBuffer_)};
        failure_->proxy = failureDetail().proxy;
    }
    if (!failure_ && !accepted_) {
        failure_ = DownloadError{DownloadError::unusableResponseCode, "The server sent no file"};
    }
    if (!failure_ && file_->bytesOnDisk() == 0 && head_.status != 204 && head_.status != 205) {
        refused_ = true;
        failure_ =
            DownloadError{DownloadError::unusableResponseCode, "The server sent an empty file"};
    }
    if (!failure_ && expectedSize_ && file_->bytesOnDisk() < *expectedSize_) {
        // A connection closed cleanly before the end: what came is kept.
        failure_ = DownloadError{
            CURLE_PARTIAL_FILE, "The transfer ended after " + std::to_string(file_->bytesOnDisk()) +
                                    " of " + std::to_string(*expectedSize_) + " bytes"};
    }
    if (failure_) {
        fail(*failure_);
        return;
    }
    completeFile();
}

void CurlDownloadTask::completeFile() {
    std::error_code error;
    std::filesystem::rename(partialFile_, plan_.destination, error);
    if (error) {
        fail(DownloadError{DownloadError::fileCode, "Could not replace " +
                                                        plan_.destination.string() + ": " +
                                                        error.message()});
        return;
    }
    easy_.reset();
    if (lastFraction_ < 1.0) {
        lastFraction_ = 1.0;
        std::function<void(double)> handler;
        {
            std::lock_guard lock(mutex_);
            handler = progressHandler_;
        }
        if (handler) {
            mainAsync([handler = std::move(handler)] { handler(1.0); });
        }
    }
    complete(DownloadOutcome{});
}

void CurlDownloadTask::fail(DownloadError error) {
    running_ = false;
    if (file_) {
        file_->close();
    }
    easy_.reset();
    auto resumeData = takeResumeData();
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
    running_ = false;
    if (file_) {
        file_->close();
    }
    easy_.reset();
    auto resumeData = takeResumeData();
    if (handler) {
        handler(resumeData);
    }
    complete(DownloadOutcome{
        DownloadError{DownloadError::cancelledCode, "The download was cancelled"}, resumeData});
}

void CurlDownloadTask::abandoned() {
    fail(DownloadError{DownloadError::cancelledCode,
                       "The download was cancelled: the HTTP client closed"});
}

std::optional<ResumeData> CurlDownloadTask::takeResumeData() {
    auto data = currentResumeData();
    if (!data) {
        // Nothing a later attempt could safely continue from.
        std::error_code ignored;
        std::filesystem::remove(partialFile_, ignored);
    }
    return data;
}

void CurlDownloadTask::checkpoint() {
    // At the write that would take the disk past a megabyte from the last
    // checkpoint at the next write: so they are never more than a megabyte apart,
    // however the pieces fall.
    if (!file_ || file_->bytesOnDisk() + writeBufferSize <= checkpointed_ + checkpointInterval) {
        return;
    }
    auto data = currentResumeData();
    if (!data) {
        return;
    }
    checkpointed_ = file_->bytesOnDisk();
    std::function<void(const ResumeData&)> handler;
    {
        std::lock_guard lock(mutex_);
        handler = checkpointHandler_;
    }
    if (handler) {
        handler(*data);
    }
}

std::optional<ResumeData> CurlDownloadTask::currentResumeData() const {
    const std::uint64_t onDisk = file_ ? file_->bytesOnDisk() : kept_;
    // A weak ETag may not be used in If-Range; Last-Modified may stand in for it.
    const std::string etag = etag_.starts_with("W/") ? std::string() : etag_;
    if (refused_ || onDisk == 0 || (etag.empty() && lastModified_.empty())) {
        return std::nullopt;
    }
    ResumeRecord record;
    record.url = plan_.url;
    record.etag = etag;
    record.lastModified = lastModified_;
    record.bytesOnDisk = onDisk;
    record.totalSize = expectedSize_ ? expectedSize_ : recordedTotal_;
    record.partialFile = partialFile_;
    return record.encoded();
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
        fail(DownloadError{CURLE_OPERATION_TIMEDOUT,
                           "No data arrived for " + describeDuration(stallTimeout_)});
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
    if (!expectedSize_ || *expectedSize_ == 0) {
        return;
    }
    const double fraction =
        std::min(1.0, static_cast<double>(kept_ + received_) / static_cast<double>(*expectedSize_));
    if (fraction == lastFraction_) {
        return;
    }
    lastFraction_ = fraction;
    std::function<void(double)> handler;
    {
        std::lock_guard lock(mutex_);
        handler = progressHandler_;
    }
    if (handler) {
        mainAsync([handler = std::move(handler), fraction] { handler(fraction); });
    }
}

} // namespace kit
