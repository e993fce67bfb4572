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
    // Whether the server asked now is the one that gave the validators: only
    // it can compare them.
    bool sameServer = true;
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
    // The body continues bytes that another server sent.
    bool joinsServers = false;
    // When failing: why, and whether the bytes on disk stay for a later attempt.
    std::optional<DownloadError> failure;
    bool keepsBytesOnDisk = false;
};

// Whether the answer continues, replaces or completes the bytes on disk, or
// fails the transfer. A pure function of its arguments.
//
// The server that gave the validators was asked with If-Range, and a part must
// carry the same validator. Another server's validators mean nothing beside
// them (each server makes its own), so it was asked for a plain range, and its
// part must start at the byte asked for and belong to a file of the recorded
// size (and of the same Last-Modified date, when both servers give one).
ResumeDecision decideResume(const BytesOnDisk& onDisk, const ResponseHead& answer);

} // namespace kit
