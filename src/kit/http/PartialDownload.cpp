#include "kit/http/PartialDownload.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "kit/PosixError.h"

namespace kit {

// The partial file, written through a large buffer. Counts what has actually
// reached the disk, which is what a later attempt may continue from.
class PartialDownload::Writer {
public:
    // Opens path keeping its first keep bytes and dropping the rest. A download
    // from the first byte gets a new file, not an emptied one: ext4 writes a file
    // that was cut to nothing out to the disk in full as it is closed (its guard
    // for programs that rewrite a file in place), which held up the end of every
    // download by some tens of milliseconds.
    static std::expected<std::unique_ptr<Writer>, std::string>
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
        return std::unique_ptr<Writer>(new Writer(path, descriptor, keep));
    }

    ~Writer() { close(); }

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
    Writer(std::filesystem::path path, int descriptor, std::uint64_t bytesOnDisk)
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

std::filesystem::path PartialDownload::fileFor(const std::filesystem::path& destination) {
    auto partial = destination;
    partial += ".partial";
    return partial;
}

PartialDownload::PartialDownload(std::string url, std::filesystem::path destination)
    : url_(std::move(url)), destination_(std::move(destination)), file_(fileFor(destination_)) {}

PartialDownload::~PartialDownload() = default;

std::expected<void, DownloadError> PartialDownload::continueFrom(const ResumeRecord& record) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file_, error);
    if (error || size < record.bytesOnDisk) {
        std::filesystem::remove(file_, error);
        return std::unexpected(
            DownloadError::resumeRefused("The resume data cannot be used: the partial file " +
                                         file_.string() + " is missing or shorter than recorded"));
    }
    // Bytes past the recorded count were never vouched for.
    std::filesystem::resize_file(file_, record.bytesOnDisk, error);
    if (error) {
        return std::unexpected(
            DownloadError(DownloadError::Kind::file, error.value(),
                          "Could not shorten " + file_.string() + ": " + error.message()));
    }
    kept_ = record.bytesOnDisk;
    etag_ = record.etag;
    lastModified_ = record.lastModified;
    recordedTotal_ = record.totalSize;
    return {};
}

BytesOnDisk PartialDownload::onDisk() const {
    return BytesOnDisk{kept_, etag_, lastModified_, recordedTotal_};
}

std::expected<void, DownloadError>
PartialDownload::open(ResumeDecision::Action action, const ResponseHead& answer,
                      std::optional<std::uint64_t> expectedSize) {
    if (action == ResumeDecision::Action::restart) {
        kept_ = 0;
        recordedTotal_.reset();
        etag_ = answer.etag;
        lastModified_ = answer.lastModified;
    }
    expectedSize_ = expectedSize;
    auto opened = Writer::open(file_, kept_);
    if (!opened) {
        return std::unexpected(DownloadError(DownloadError::Kind::file, 0, opened.error()));
    }
    writer_ = std::move(*opened);
    return {};
}

void PartialDownload::completeAsIs() {
    expectedSize_ = kept_;
}

std::optional<DownloadError> PartialDownload::append(const char* data, std::size_t size) {
    if (!writer_->append(data, size)) {
        return writeFailure(writer_->error(), writer_->errorNumber());
    }
    return std::nullopt;
}

std::optional<DownloadError> PartialDownload::close() {
    if (writer_ && !writer_->close()) {
        return writeFailure(writer_->error(), writer_->errorNumber());
    }
    return std::nullopt;
}

std::uint64_t PartialDownload::bytesOnDisk() const {
    return writer_ ? writer_->bytesOnDisk() : kept_;
}

DownloadError PartialDownload::writeFailure(const std::string& message, int errorNumber) const {
    if (!PosixError::isDiskFullCode(errorNumber)) {
        return DownloadError(DownloadError::Kind::file, errorNumber, message);
    }
    DownloadError error(DownloadError::Kind::diskFull, errorNumber, message);
    const std::uint64_t onDisk = bytesOnDisk();
    if (expectedSize_) {
        error.bytesNeeded = *expectedSize_ > onDisk ? *expectedSize_ - onDisk : 0;
    }
    return error;
}

std::optional<ResumeData> PartialDownload::resumeData() const {
    const std::uint64_t onDisk = bytesOnDisk();
    // A weak ETag may not be used in If-Range; Last-Modified may stand in for it.
    const std::string etag = etag_.starts_with("W/") ? std::string() : etag_;
    if (discarded_ || onDisk == 0 || (etag.empty() && lastModified_.empty())) {
        return std::nullopt;
    }
    ResumeRecord record;
    record.url = url_;
    record.etag = etag;
    record.lastModified = lastModified_;
    record.bytesOnDisk = onDisk;
    record.totalSize = expectedSize_ ? expectedSize_ : recordedTotal_;
    record.partialFile = file_;
    return record.encoded();
}

std::optional<ResumeData> PartialDownload::takeResumeData() {
    auto data = resumeData();
    if (!data) {
        // Nothing a later attempt could safely continue from.
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    return data;
}

std::expected<void, DownloadError> PartialDownload::finish() {
    std::error_code error;
    std::filesystem::rename(file_, destination_, error);
    if (error) {
        return std::unexpected(
            DownloadError(DownloadError::Kind::file, error.value(),
                          "Could not replace " + destination_.string() + ": " + error.message()));
    }
    return {};
}

} // namespace kit
