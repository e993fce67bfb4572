#pragma once

#include "kit/http/ProxyFailure.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

using ResumeData = std::vector<unsigned char>;

struct DownloadError {
    // The code of a transfer that was cancelled on request.
    static constexpr int cancelledCode = -999;
    // Resume data that cannot be continued from: unreadable, of another
    // version, for another destination, its partial file is gone, or the
    // server's answer shows that its copy is not the one on disk. A download
    // from the first byte may still succeed.
    static constexpr int resumeDataRejectedCode = -1;
    // The partial or the final file could not be written.
    static constexpr int fileCode = -2;
    // An answer that cannot be the file: empty, or not the part that was asked for.
    static constexpr int unusableResponseCode = -3;
    // The disk has no room for the rest of the file (or the user's quota is
    // used up). What reached the disk is kept.
    static constexpr int diskFullCode = -4;
    // Other codes are the transfer library's (below 100) or the HTTP status of
    // an answer that is not a success (100 and above).

    DownloadError() = default;
    DownloadError(int code, std::string message,
                  std::optional<std::uint64_t> bytesNeeded = std::nullopt)
        : code(code), message(std::move(message)), bytesNeeded(bytesNeeded) {}

    int code = 0;
    std::string message;
    // When the disk is full: the bytes of the file still to be written, when
    // the file's size is known.
    std::optional<std::uint64_t> bytesNeeded;
    // Present when the proxy on the way failed.
    std::optional<ProxyFailure> proxy;

    bool isCancellation() const { return code == cancelledCode; }
    bool isDiskFull() const { return code == diskFullCode; }
    std::string description() const { return message; }
};

struct DownloadOutcome {
    // Absent on success.
    std::optional<DownloadError> error;
    // What a later download can continue from, when the transfer was interrupted.
    std::optional<ResumeData> resumeData;
};

// One file transfer. Handlers are registered before start() and are called on the
// main queue; the task may be released at any time, which cancels nothing.
class DownloadTask {
public:
    virtual ~DownloadTask() = default;

    // fraction: 0 to 1.
    virtual void setProgressHandler(std::function<void(double fraction)> handler) = 0;
    virtual void setCompletionHandler(std::function<void(const DownloadOutcome&)> handler) = 0;
    // Every megabyte written, resume data that continues from what is on
    // disk at that moment, so a process killed in the middle can go on from
    // there. Called on the transfer's own thread, right after the write, so
    // that a busy main thread cannot hold the record back; always before the
    // completion.
    virtual void setCheckpointHandler(std::function<void(const ResumeData&)> handler) = 0;
    virtual void start() = 0;

    // The HTTP status of the response received so far.
    virtual std::optional<int> responseStatus() const = 0;

    // Stops the transfer; the handler gets the resume data (possibly none) on a
    // thread of the client's choosing. The completion handler then reports a
    // cancellation.
    virtual void
    cancelProducingResumeData(std::function<void(std::optional<ResumeData>)> handler) = 0;
};

// Downloads files to a destination, creating missing folders and replacing a
// previous file there.
class DownloadClient {
public:
    virtual ~DownloadClient() = default;

    virtual std::shared_ptr<DownloadTask> download(const std::string& url,
                                                   const std::filesystem::path& destination) = 0;
    // Continues the file the resume data describes from url, which may be
    // another server than the one the bytes on disk came from: the server's
    // answer tells whether its copy is the same, and when it is not, the file
    // is fetched from its first byte.
    virtual std::shared_ptr<DownloadTask> resume(const ResumeData& resumeData,
                                                 const std::string& url,
                                                 const std::filesystem::path& destination) = 0;
};

} // namespace kit
