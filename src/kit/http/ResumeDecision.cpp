#include "kit/http/ResumeDecision.h"

#include "kit/http/ContentRange.h"

namespace kit {

namespace {

using Action = ResumeDecision::Action;

ResumeDecision decided(Action action, std::optional<std::uint64_t> expectedSize) {
    ResumeDecision decision;
    decision.action = action;
    decision.expectedSize = expectedSize;
    return decision;
}

ResumeDecision failed(DownloadError failure, bool keepsBytesOnDisk) {
    ResumeDecision decision;
    decision.failure = std::move(failure);
    decision.keepsBytesOnDisk = keepsBytesOnDisk;
    return decision;
}

ResumeDecision refuse(std::string message) {
    // What is on disk is of no use with this server's file; a download from
    // the first byte may still succeed.
    return failed(DownloadError::resumeRefused(std::move(message)), false);
}

// Why a part the server sent cannot continue the bytes on disk, if so.
std::optional<std::string> partMismatch(const BytesOnDisk& onDisk, const ResponseHead& answer,
                                        const std::optional<ContentRange>& range) {
    if (!range || range->first != onDisk.count) {
        // Appending another part would corrupt the file.
        return "The server sent a part that does not start at byte " + std::to_string(onDisk.count);
    }
    // A proxy that ignores If-Range answers with a part of whatever it has:
    // only a part of the same version continues the file.
    const bool sameVersion = !onDisk.etag.empty() ? answer.etag == onDisk.etag
                                                  : answer.lastModified == onDisk.lastModified;
    if (!sameVersion) {
        return std::string("The server sent a part of another version of the file");
    }
    if (range->size && onDisk.total && *range->size != *onDisk.total) {
        return "The server's file is " + std::to_string(*range->size) + " bytes, not the " +
               std::to_string(*onDisk.total) + " recorded";
    }
    return std::nullopt;
}

ResumeDecision decideOnPart(const BytesOnDisk& onDisk, const ResponseHead& answer) {
    const auto range = parseContentRange(answer.contentRange);
    if (auto mismatch = partMismatch(onDisk, answer, range)) {
        return refuse(std::move(*mismatch));
    }
    auto expectedSize = range->size ? range->size : onDisk.total;
    if (!expectedSize && answer.contentLength) {
        expectedSize = onDisk.count + *answer.contentLength;
    }
    return decided(Action::append, expectedSize);
}

ResumeDecision decideOnNothingLeft(const BytesOnDisk& onDisk, const ResponseHead& answer) {
    // Nothing is left past the bytes on disk. When they are the whole file (an
    // earlier transfer got all of the body and failed only after it, perhaps on
    // a length the server got wrong), the download is done; any other size
    // means another file.
    const auto range = parseContentRange(answer.contentRange);
    const auto size = range ? range->size : std::nullopt;
    if (size == onDisk.count) {
        return decided(Action::complete, onDisk.count);
    }
    return refuse("The server's file is " +
                  (size ? std::to_string(*size) + " bytes" : std::string("of no size it said")) +
                  ", not the " + std::to_string(onDisk.count) + " bytes on disk");
}

} // namespace

ResumeDecision decideResume(const BytesOnDisk& onDisk, const ResponseHead& answer) {
    const int status = answer.status;
    const bool resumed = onDisk.count > 0;
    if (resumed && status == 206) {
        return decideOnPart(onDisk, answer);
    }
    if (resumed && status == 416) {
        return decideOnNothingLeft(onDisk, answer);
    }
    if (resumed ? status == 200 : status >= 200 && status < 300) {
        // A fresh download, or a server that ignored the range or whose file is
        // not the one on disk: the whole file, from its first byte.
        return decided(Action::restart, answer.contentLength);
    }
    // An error answer to a resume (a server or proxy in trouble, a rate limit,
    // one server without the file) says nothing against the bytes on disk:
    // they stay for the next attempt.
    return failed(DownloadError::status(status), resumed);
}

} // namespace kit
