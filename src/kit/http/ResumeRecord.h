#pragma once

#include "kit/http/ByteRanges.h"
#include "kit/http/DownloadClient.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace kit {

// What an interrupted download leaves behind so that a later one can continue:
// where it came from, the validators of the content already on disk and the
// server that gave them, and which of its bytes are there. Kept as a small
// versioned JSON object, so that a record written by another version is refused
// rather than misread. Records of versions 1 (without the total size), 2
// (without the validators' server) and 3 (without the ranges: the bytes on disk
// are the file's first) are still read; the validators of versions 1 and 2
// came from the server of their address.
struct ResumeRecord {
    static constexpr int currentVersion = 4;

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
    // How many bytes of the file are on disk: the first ones, unless finished
    // says which.
    std::uint64_t bytesOnDisk = 0;
    // The ranges of the file on disk, when several connections wrote it.
    std::optional<ByteRanges> finished;
    // The size of the whole file, when the server said it.
    std::optional<std::uint64_t> totalSize;
    std::filesystem::path partialFile;

    ResumeData encoded() const;
    // The record, or why the bytes are not one this client can continue from.
    static std::expected<ResumeRecord, std::string> decoded(const ResumeData& bytes);

    // The ranges of the file on disk.
    ByteRanges onDisk() const {
        return finished ? *finished : ByteRanges({ByteRange{0, bytesOnDisk}});
    }
    // What If-Range carries: the ETag when there is one, else Last-Modified.
    const std::string& validator() const { return etag.empty() ? lastModified : etag; }
};

} // namespace kit
