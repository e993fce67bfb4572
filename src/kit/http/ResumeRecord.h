#pragma once

#include "kit/http/DownloadClient.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace kit {

// What an interrupted download leaves behind so that a later one can continue:
// where it came from, the validators of the content already on disk and the
// server that gave them, and how much of it is there. Kept as a small versioned
// JSON object, so that a record written by another version is refused rather
// than misread. Records of versions 1 (without the total size) and 2 (without
// the validators' server) are still read: their validators came from the
// server of their address.
struct ResumeRecord {
    static constexpr int currentVersion = 3;

    std::string url;
    // The strong entity tag and the Last-Modified date of the content on disk;
    // either may be empty, not both.
    std::string etag;
    std::string lastModified;
    // The server whose answer gave those validators (see originOf): only that
    // server can tell whether its file still has them. Empty when not known,
    // which no server's address matches.
    std::string validatorOrigin;
    // The bytes on disk came from two servers, the later one continuing what
    // the earlier one sent.
    bool joined = false;
    std::uint64_t bytesOnDisk = 0;
    // The size of the whole file, when the server said it.
    std::optional<std::uint64_t> totalSize;
    std::filesystem::path partialFile;

    ResumeData encoded() const;
    // The record, or why the bytes are not one this client can continue from.
    static std::expected<ResumeRecord, std::string> decoded(const ResumeData& bytes);

    // What If-Range carries: the ETag when there is one, else Last-Modified.
    const std::string& validator() const { return etag.empty() ? lastModified : etag; }
};

} // namespace kit
