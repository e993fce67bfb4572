#pragma once

#include "kit/http/DownloadError.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kit {

// What a download may continue from: the bytes of an earlier transfer that are
// on disk and what its resume record says of them. A count of 0 is a download
// from the first byte.
struct BytesOnDisk {
    std::uint64_t count = 0;
    // The validators the server gave for those bytes.
    std::string etag;
    std::string lastModified;
    // The size of the whole file, when the record has it.
    std::optional<std::uint64_t> total;
};

// The head of the server's answer, as far as the decision needs it.
struct ResponseHead {
    int status = 0;
    std::string etag;
    std::string lastModified;
    std::string contentRange;
    std::optional<std::uint64_t> contentLength;
};

// What becomes of the file on disk once the server has answered.
struct ResumeDecision {
    enum class Action {
        // The body continues the bytes on disk.
        append,
        // The body is the whole file: what is on disk is dropped.
        restart,
        // The bytes on disk are the whole file already; the body is not read.
        complete,
        // The answer is not the file.
        fail,
    };

    Action action = Action::fail;
    // The size of the whole file, when known.
    std::optional<std::uint64_t> expectedSize;
    // When failing: why, and whether the bytes on disk stay for a later attempt.
    std::optional<DownloadError> failure;
    bool keepsBytesOnDisk = false;

    friend bool operator==(const ResumeDecision&, const ResumeDecision&) = default;
};

// Whether the answer continues, replaces or completes the bytes on disk, or
// fails the transfer. A pure function of its arguments.
ResumeDecision decideResume(const BytesOnDisk& onDisk, const ResponseHead& answer);

} // namespace kit
