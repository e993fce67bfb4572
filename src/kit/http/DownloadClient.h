#pragma once

#include "kit/http/DownloadError.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

using ResumeData = std::vector<unsigned char>;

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
