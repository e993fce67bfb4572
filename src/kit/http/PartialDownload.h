#pragma once

#include "kit/FileDescriptor.h"
#include "kit/http/ByteRanges.h"
#include "kit/http/DownloadClient.h"
#include "kit/http/ResumeDecision.h"
#include "kit/http/ResumeRecord.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// The partial file of one download and the resume record that vouches for it:
// the bytes an earlier transfer left, checked against the disk, and those this
// transfer adds. The body goes into the partial file beside the destination,
// which replaces the destination only once the whole body is there. Several
// connections may each write a piece of it in place; the record keeps the
// ranges that reached the disk.
class PartialDownload {
public:
    class PieceWriter;

    // Disk writes in pieces of several TLS records (curl hands over one record,
    // 16 KiB, at a time): far fewer system calls, while the buffer stays in the
    // processor's cache between the copy into it and the copy out of it. A
    // buffer of a megabyte measured slower than none at all.
    static constexpr std::size_t writeBufferSize = 256 * 1024;

    // The partial file of a destination.
    static std::filesystem::path fileFor(const std::filesystem::path& destination);

    PartialDownload(std::string url, std::filesystem::path destination);
    ~PartialDownload();

    PartialDownload(const PartialDownload&) = delete;
    PartialDownload& operator=(const PartialDownload&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // Takes up the bytes an earlier transfer left: the partial file must reach
    // as far as the record's last range. Any past it were never vouched for and
    // are cut off.
    std::expected<void, DownloadError> continueFrom(const ResumeRecord& record);

    // What the answer to this transfer's request is measured against: the
    // file's first bytes that are on disk without a gap.
    BytesOnDisk onDisk() const;
    // The bytes on disk came from two servers.
    bool joined() const { return joined_; }

    // Opens the partial file for the body of an accepted answer (the decision
    // appends or restarts): after the first bytes on disk, or in their place
    // with the answer's validators. The disk space the rest of the file takes
    // is reserved now, so that a full disk shows at once.
    std::expected<void, DownloadError> open(const ResumeDecision& decision,
                                            const ResponseHead& answer);
    // A writer for another piece of the open file, from offset on.
    std::unique_ptr<PieceWriter> writerAt(std::uint64_t offset);
    // The bytes on disk are the whole file already.
    void completeAsIs();
    bool isOpen() const { return writer_ != nullptr; }

    // The answer's body from the place open() chose, through a buffer; the
    // failure of a write, if one failed.
    std::optional<DownloadError> append(const char* data, std::size_t size);
    // Writes what append() buffered; the failure of a write, if one failed.
    std::optional<DownloadError> flush();
    // Writes what is buffered and closes the file; the failure of a write, if
    // one failed. Every other piece's writer is flushed before.
    std::optional<DownloadError> close();

    // Bytes of the file that have actually reached the disk, and where.
    std::uint64_t bytesOnDisk() const { return done_.count(); }
    const ByteRanges& done() const { return done_; }
    // Bytes that were on disk before this transfer and are kept.
    std::uint64_t bytesKept() const { return kept_; }
    std::optional<std::uint64_t> expectedSize() const { return expectedSize_; }

    // What is on disk is of no use to a later attempt.
    void discard() { discarded_ = true; }
    // What a later transfer can continue from, when it can.
    std::optional<ResumeData> resumeData() const;
    // As resumeData(); when there is none, the partial file is removed.
    std::optional<ResumeData> takeResumeData();
    // Puts the complete file in place of the destination.
    std::expected<void, DownloadError> finish();

private:
    DownloadError writeFailure(const std::string& message, int errorNumber) const;
    std::optional<DownloadError> reserveSpace();

    const std::string url_;
    const std::filesystem::path destination_;
    const std::filesystem::path file_;
    // The server this transfer asks.
    const std::string origin_;
    // What is on disk, and of it what was there before this transfer.
    ByteRanges done_;
    std::uint64_t kept_ = 0;
    std::optional<std::uint64_t> recordedTotal_;
    std::optional<std::uint64_t> expectedSize_;
    std::string etag_;
    std::string lastModified_;
    // The server that gave the validators.
    std::string validatorOrigin_;
    bool joined_ = false;
    bool discarded_ = false;
    FileDescriptor descriptor_;
    std::unique_ptr<PieceWriter> writer_;
};

// One piece of the partial file, written in place through a buffer of its own
// (curl hands over one TLS record, 16 KiB, at a time: far fewer system calls).
// What reaches the disk is added to the download's ranges.
class PartialDownload::PieceWriter {
public:
    PieceWriter(PartialDownload& partial, std::uint64_t offset);
    ~PieceWriter();

    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    std::optional<DownloadError> append(const char* data, std::size_t size);
    std::optional<DownloadError> flush();
    // Where the next byte goes.
    std::uint64_t position() const { return offset_ + buffer_.size(); }
    // The bytes written from the start, buffered or not.
    std::uint64_t written() const { return position() - start_; }

private:
    std::optional<DownloadError> write(const char* data, std::size_t size);

    PartialDownload& partial_;
    const std::uint64_t start_;
    // Where the buffer's first byte goes.
    std::uint64_t offset_;
    std::vector<char> buffer_;
    std::optional<DownloadError> failure_;
};

} // namespace kit
