#pragma once

#include "kit/http/DownloadClient.h"
#include "kit/http/ResumeDecision.h"
#include "kit/http/ResumeRecord.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kit {

// The partial file of one download and the resume record that vouches for it:
// the bytes an earlier transfer left, checked against the disk, and those this
// transfer adds. The body goes into the partial file beside the destination,
// which replaces the destination only once the whole body is there.
class PartialDownload {
public:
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

    // Takes up the bytes an earlier transfer left: the partial file must hold
    // at least as many as the record counts. Any past them were never vouched
    // for and are cut off.
    std::expected<void, DownloadError> continueFrom(const ResumeRecord& record);

    // What the answer to this transfer's request is measured against.
    BytesOnDisk onDisk() const;

    // Opens the partial file for the body of an accepted answer: after the bytes
    // on disk (append), or in their place with the answer's validators
    // (restart). expectedSize is the whole file's size, when known.
    std::expected<void, DownloadError> open(ResumeDecision::Action action,
                                            const ResponseHead& answer,
                                            std::optional<std::uint64_t> expectedSize);
    // The bytes on disk are the whole file already.
    void completeAsIs();
    bool isOpen() const { return writer_ != nullptr; }

    // Writes through a buffer; the failure of a write, if one failed.
    std::optional<DownloadError> append(const char* data, std::size_t size);
    // Writes what is buffered and closes the file; the failure of a write, if
    // one failed.
    std::optional<DownloadError> close();

    // Bytes of the file that have actually reached the disk.
    std::uint64_t bytesOnDisk() const;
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
    class Writer;

    DownloadError writeFailure(const std::string& message, int errorNumber) const;

    const std::string url_;
    const std::filesystem::path destination_;
    const std::filesystem::path file_;
    std::uint64_t kept_ = 0;
    std::optional<std::uint64_t> recordedTotal_;
    std::optional<std::uint64_t> expectedSize_;
    std::string etag_;
    std::string lastModified_;
    bool discarded_ = false;
    std::unique_ptr<Writer> writer_;
};

} // namespace kit
