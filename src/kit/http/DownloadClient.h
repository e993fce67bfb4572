#pragma once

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
    // version, for another destination, or its partial file is gone.
    static constexpr int resumeDataRejectedCode = -1;
    // The partial or the final file could not be written.
    static constexpr int fileCode = -2;
    // An answer that cannot be the file: empty, or not the part that was asked for.
    static constexpr int unusableResponseCode = -3;
    // Other codes are the transfer library's (below 100) or the HTTP status of
    // an answer that is not a success (100 and above).

    int code = 0;
    std::string message;

    bool isCancellation() const { return code == cancelledCode; }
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
    // there. On the main queue, always before the completion.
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
    virtual std::shared_ptr<DownloadTask> resume(const ResumeData& resumeData,
                                                 const std::filesystem::path& destination) = 0;
};

} // namespace kit
