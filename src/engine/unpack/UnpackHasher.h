#pragma once

#include "engine/signature/KnownDigest.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace engine {

// Hashes the files an extractor writes into a folder while it writes them, so
// that the signature check of the unpacked application need not read them again:
// on a large application that check would otherwise take most as long as the
// unpacking itself.
//
// The folder is watched with inotify from before the extractor starts. A file's
// digest counts only when the file was created under the watch, opened for
// writing once and written from start to end (as the extractor writes each file),
// and nothing happened to it or its name after it was closed. Everything else —
// a file made before its folder was watched, a second write, a rename, a link, a
// lost event — is left out, and the signature check reads that file itself. The
// digests are therefore never a reason to trust a file, only a way to skip
// reading one that is byte for byte what was hashed.
class UnpackHasher {
public:
    // Starts watching; the folder should be empty. Without inotify it watches
    // nothing and finish() returns no digests.
    explicit UnpackHasher(const std::filesystem::path& folder);
    ~UnpackHasher();
    UnpackHasher(const UnpackHasher&) = delete;
    UnpackHasher& operator=(const UnpackHasher&) = delete;

    // To be called once the extractor has ended: hashes what is left to read,
    // stops watching and returns the digests by path relative to the folder.
    KnownDigests finish();

private:
    class Watch;
    std::unique_ptr<Watch> watch_;
};

// The digests an unpacking took of the application it unpacked, handed on to the
// signature check of that application.
class UnpackedDigests {
public:
    void put(const std::filesystem::path& app, KnownDigests digests);
    // The digests put for this application, once: a second call finds none.
    KnownDigests take(const std::filesystem::path& app);

private:
    std::mutex mutex_;
    std::filesystem::path app_;
    KnownDigests digests_;
};

} // namespace engine
