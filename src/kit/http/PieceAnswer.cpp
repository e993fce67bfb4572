#include "kit/http/PieceAnswer.h"

#include "kit/http/ContentRange.h"

namespace kit {

namespace {

using Verdict = PieceAnswer::Verdict;

bool sameValidators(const FileIdentity& file, const ResponseHead& answer) {
    return !file.etag.empty() ? answer.etag == file.etag : answer.lastModified == file.lastModified;
}

} // namespace

PieceAnswer judgePieceAnswer(const ByteRange& asked, const FileIdentity& file,
                             const ResponseHead& answer) {
    const int status = answer.status;
    if (status != 200 && status != 206) {
        return {Verdict::refused, "the server answered " + std::to_string(status)};
    }
    if (!sameValidators(file, answer)) {
        const std::string& now = file.etag.empty() ? answer.lastModified : answer.etag;
        return {Verdict::fileChanged, "the server's file changed (its validator is now " +
                                          (now.empty() ? std::string("none") : now) + ")"};
    }
    if (status == 200) {
        return {Verdict::ignoresRanges, "the server sent the whole file for a range"};
    }
    const auto range = parseContentRange(answer.contentRange);
    if (range && range->size && *range->size != file.total) {
        return {Verdict::fileChanged, "the server's file is now " + std::to_string(*range->size) +
                                          " bytes, not " + std::to_string(file.total)};
    }
    if (!range || !range->size || range->first != asked.begin || !range->last ||
        *range->last + 1 != asked.end) {
        return {Verdict::ignoresRanges, "the server sent the part \"" + answer.contentRange +
                                            "\" for bytes " + std::to_string(asked.begin) + "-" +
                                            std::to_string(asked.end - 1)};
    }
    return {Verdict::accept, {}};
}

} // namespace kit
