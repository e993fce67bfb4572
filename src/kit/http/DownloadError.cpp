/*
 * Gives each kind of download failure the name the log and the tests use.
 */
#include "kit/http/DownloadError.h"

namespace kit {

const char* toString(DownloadError::Kind kind) {
    using Kind = DownloadError::Kind;
    switch (kind) {
    case Kind::network:
        return "network";
    case Kind::httpStatus:
        return "HTTP status";
    case Kind::tls:
        return "TLS";
    case Kind::proxy:
        return "proxy";
    case Kind::diskFull:
        return "disk full";
    case Kind::file:
        return "file";
    case Kind::unusableResponse:
        return "unusable response";
    case Kind::resumeRefused:
        return "resume refused";
    case Kind::cancelled:
        return "cancelled";
    }
    // Reached only by a value outside the listed enumerators, for example one cast from a stray
    // integer.
    return "unknown";
}

} // namespace kit
