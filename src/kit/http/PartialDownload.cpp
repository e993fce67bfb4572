#include "kit/http/PartialDownload.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "kit/PosixError.h"
#include "kit/http/UrlOrigin.h"

namespace kit {

PartialDownload::PieceWriter::PieceWriter(PartialDownload& partial, std::uint64_t offset)
    : partial_(partial), start_(offset), offset_(offset) {
    buffer_.reserve(writeBufferSize);
}

PartialDownload::PieceWriter::~PieceWriter() {
    flush();
}

std::optional<DownloadError> PartialDownload::PieceWriter::append(const char* data,
                                                                  std::size_t size) {
    if (buffer_.size() + size > writeBufferSize) {
        if (auto failed = flush()) {
            return failed;
        }
    }
    if (size >= writeBufferSize) {
        return write(data, size);
    }
    buffer_.insert(buffer_.end(), data, data + size);
    return std::nullopt;
}

std::optional<DownloadError> PartialDownload::PieceWriter::flush() {
    if (buffer_.empty()) {
        return failure_;
    }
    auto failed = write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return failed;
}

std::optional<DownloadError> PartialDownload::PieceWriter::write(const char* data,
                                                                 std::size_t size) {
    if (failure_) {
        return failure_;
    }
    const int descriptor = partial_.descriptor_.get();
    while (size > 0) {
        const ssize_t written = ::pwrite(descriptor, data, size, static_cast<off_t>(offset_));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            const int errorNumber = written < 0 ? errno : ENOSPC;
            failure_ = partial_.writeFailure("Could not write " + partial_.file_.string() + ": " +
                                                 std::strerror(errorNumber),
                                             errorNumber);
            return failure_;
        }
        partial_.done_.add({offset_, offset_ + static_cast<std::uint64_t>(written)});
        data += written;
        size -= static_cast<std::size_t>(written);
        offset_ += static_cast<std::uint64_t>(written);
    }
    return std::nullopt;
}

std::filesystem::path PartialDownload::fileFor(const std::filesystem::path& destination) {
    auto partial = destination;
    partial += ".partial";
    return partial;
}

PartialDownload::PartialDownload(std::string url, std::filesystem::path destination)
    : url_(std::move(url)), destination_(std::move(destination)), file_(fileFor(destination_)),
      origin_(originOf(url_)), validatorOrigin_(origin_) {}

PartialDownload::~PartialDownload() = default;

std::expected<void, DownloadError> PartialDownload::continueFrom(const ResumeRecord& record) {
    const ByteRanges recorded = record.onDisk();
    std::error_code error;
    const auto size = std::filesystem::file_size(file_, error);
    if (error || size < recorded.end()) {
        std::filesystem::remove(file_, error);
        return std::unexpected(
            DownloadError::resumeRefused("The resume data cannot be used: the partial file " +
                                         file_.string() + " is missing or shorter than recorded"));
    }
    // Bytes past the recorded count were never vouched for.
    std::filesystem::resize_file(file_, recorded.end(), error);
    if (error) {
        return std::unexpected(
            DownloadError(DownloadError::Kind::file, error.value(),
                          "Could not shorten " + file_.string() + ": " + error.message()));
    }
    done_ = recorded;
    kept_ = done_.count();
    etag_ = record.etag;
    lastModified_ = record.lastModified;
    validatorOrigin_ = record.validatorOrigin;
    joined_ = record.joined;
    recordedTotal_ = record.totalSize;
    return {};
}

BytesOnDisk PartialDownload::onDisk() const {
    return BytesOnDisk{done_.runFrom(0), etag_, lastModified_, recordedTotal_,
                       validatorOrigin_ == origin_};
}

std::expected<void, DownloadError> PartialDownload::open(const ResumeDecision& decision,
                                                         const ResponseHead& answer) {
    if (decision.action == ResumeDecision::Action::restart) {
        done_ = ByteRanges();
        kept_ = 0;
        recordedTotal_.reset();
        etag_ = answer.etag;
        lastModified_ = answer.lastModified;
        validatorOrigin_ = origin_;
        joined_ = false;
    }
    // The validators stay those of the server that gave them: it alone can
    // compare them on a later resume.
    joined_ = joined_ || decision.joinsServers;
    expectedSize_ = decision.expectedSize;
    const std::uint64_t from = done_.runFrom(0);
    // A download from the first byte gets a new file, not an emptied one: ext4
    // writes a file that was cut to nothing out to the disk in full as it is
    // closed (its guard for programs that rewrite a file in place), which held
    // up the end of every download by some tens of milliseconds.
    if (from == 0 && done_.empty() && ::unlink(file_.c_str()) != 0 && errno != ENOENT) {
        return std::unexpected(
            DownloadError(DownloadError::Kind::file, errno,
                          "Could not remove " + file_.string() + ": " + std::strerror(errno)));
    }
    descriptor_ = FileDescriptor(::open(file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (!descriptor_) {
        return std::unexpected(
            DownloadError(DownloadError::Kind::file, errno,
                          "Could not open " + file_.string() + ": " + std::strerror(errno)));
    }
    if (auto failed = reserveSpace()) {
        descriptor_.close();
        return std::unexpected(*failed);
    }
    writer_ = std::make_unique<PieceWriter>(*this, from);
    return {};
}

std::optional<DownloadError> PartialDownload::reserveSpace() {
    if (!expectedSize_ || *expectedSize_ == 0) {
        return std::nullopt;
    }
    // The file keeps its size (the bytes written so far, for a download that
    // goes from the first byte to the last); the blocks for the rest are the
    // file's from now on. A file system that cannot reserve just goes without.
    while (::fallocate(descriptor_.get(), FALLOC_FL_KEEP_SIZE, 0,
                       static_cast<off_t>(*expectedSize_)) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (PosixError::isDiskFullCode(errno)) {
            return writeFailure("Could not reserve " + std::to_string(*expectedSize_) +
                                    " bytes for " + file_.string() + ": " + std::strerror(errno),
                                errno);
        }
        break;
    }
    return std::nullopt;
}

std::unique_ptr<PartialDownload::PieceWriter> PartialDownload::writerAt(std::uint64_t offset) {
    return std::make_unique<PieceWriter>(*this, offset);
}

void PartialDownload::completeAsIs() {
    expectedSize_ = kept_;
}

std::optional<DownloadError> PartialDownload::append(const char* data, std::size_t size) {
    return writer_->append(data, size);
}

std::optional<DownloadError> PartialDownload::flush() {
    return writer_ ? writer_->flush() : std::nullopt;
}

std::optional<DownloadError> PartialDownload::close() {
    if (!descriptor_) {
        return std::nullopt;
    }
    auto failed = writer_->flush();
    writer_.reset();
    const int closed = descriptor_.close();
    if (closed != 0 && !failed) {
        failed =
            writeFailure("Could not write " + file_.string() + ": " + std::strerror(errno), errno);
    }
    return failed;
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
    record.validatorOrigin = validatorOrigin_;
    record.joined = joined_;
    record.bytesOnDisk = onDisk;
    record.finished = done_;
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
