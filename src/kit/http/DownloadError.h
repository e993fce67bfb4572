#pragma once

#include "kit/http/ProxyFailure.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kit {

// Why a download failed: what kind of failure, the code of whatever reported it
// and a message fit for the log.
struct DownloadError {
    enum class Kind {
        // The transfer itself: no connection, a connection lost or cut short,
        // nothing arriving for too long. The code is the transfer library's.
        network,
        // The server answered with a status that is not the file. The code is
        // that status.
        httpStatus,
        // The secure connection could not be made or its certificate was not
        // trusted. The code is the transfer library's.
        tls,
        // The proxy could not be reached or refused to carry the request. The
        // code is the transfer library's.
        proxy,
        // The disk has no room for the rest of the file (or the user's quota is
        // used up). What reached the disk is kept. The code is the system's
        // error number.
        diskFull,
        // The partial or the final file could not be written. The code is the
        // system's error number, when there is one.
        file,
        // An answer that cannot be the file: empty, or not the part asked for.
        unusableResponse,
        // Resume data that cannot be continued from: unreadable, of another
        // version, for another destination, its partial file gone, or the
        // server's answer shows that its copy is not the one on disk. A download
        // from the first byte may still succeed.
        resumeRefused,
        // The transfer was cancelled on request (or its client closed).
        cancelled,
    };

    // The code of a cancelled request, as the platform's URL loading names it.
    static constexpr int cancelledCode = -999;

    DownloadError() = default;
    DownloadError(Kind kind, int code, std::string message,
                  std::optional<std::uint64_t> bytesNeeded = std::nullopt)
        : kind(kind), code(code), message(std::move(message)), bytesNeeded(bytesNeeded) {}

    static DownloadError cancelled(std::string message) {
        return {Kind::cancelled, cancelledCode, std::move(message)};
    }
    static DownloadError resumeRefused(std::string message) {
        return {Kind::resumeRefused, 0, std::move(message)};
    }
    static DownloadError status(int status) {
        return {Kind::httpStatus, status,
                "The server answered with status " + std::to_string(status)};
    }

    Kind kind = Kind::network;
    int code = 0;
    std::string message;
    // When the disk is full: the bytes of the file still to be written, when
    // the file's size is known.
    std::optional<std::uint64_t> bytesNeeded;
    // Of a proxy failure: which proxy, and what it did. Absent for one curl
    // could not say more of (a proxy named by the environment).
    std::optional<ProxyFailure> proxy;

    bool isCancellation() const { return kind == Kind::cancelled; }
    bool isDiskFull() const { return kind == Kind::diskFull; }
    std::string description() const { return message; }
};

// The name of a kind, as the log and the tests write it.
const char* toString(DownloadError::Kind kind);

} // namespace kit
