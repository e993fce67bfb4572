#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {

// A SHA-256 digest taken piece by piece, for files too large to hold whole.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;

    // False when the hash could not be started or fed: the digest is then lost.
    bool update(const void* data, std::size_t size);
    // The digest as 64 lowercase hex digits; nothing once update() failed. Ends
    // the hash: call it once.
    std::optional<std::string> finishHex();

private:
    struct Context;
    std::unique_ptr<Context> context_;
    bool failed_ = false;
};

} // namespace engine
