#pragma once

#include "engine/InstallSteps.h"

#include <string>

namespace engine {

// Checks an unpacked application against the maker's signing key.
class CodeSignatureVerifier final : public AppVerifier {
public:
    // publicKey: base64 of the raw Ed25519 public key; empty fails every app.
    explicit CodeSignatureVerifier(std::string publicKey) : publicKey_(std::move(publicKey)) {}

    std::expected<void, std::string> verify(const std::filesystem::path& app) override;

private:
    std::string publicKey_;
};

} // namespace engine
