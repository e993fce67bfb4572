#pragma once

#include "kit/http/ByteRanges.h"
#include "kit/http/ResumeDecision.h"

#include <cstdint>
#include <string>

namespace kit {

// The file as the download's first answer described it: every further
// connection's answer must be of the same.
struct FileIdentity {
    // The strong entity tag; empty when the server gave none (or a weak one).
    std::string etag;
    std::string lastModified;
    std::uint64_t total = 0;

    // What If-Range carries.
    const std::string& validator() const { return etag.empty() ? lastModified : etag; }
};

// What the answer to a further connection's request for a piece means.
struct PieceAnswer {
    enum class Verdict {
        // The piece asked for, of the same file.
        accept,
        // The server sent something other than the piece (the whole file, or
        // another part) of the same file: no further connections.
        ignoresRanges,
        // The server's file is no longer the one the download is of.
        fileChanged,
        // The server would not serve this connection (busy, rate limited, an
        // error): the piece goes back.
        refused,
    };

    Verdict verdict = Verdict::refused;
    // Why, for the log, when not accepted.
    std::string reason;
};

// A pure function of its arguments. The request carried If-Range with the
// file's validator, so a server whose file changed sends the whole new file.
PieceAnswer judgePieceAnswer(const ByteRange& asked, const FileIdentity& file,
                             const ResponseHead& answer);

} // namespace kit
