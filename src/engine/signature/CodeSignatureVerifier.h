#pragma once

#include "engine/InstallSteps.h"
#include "engine/unpack/UnpackHasher.h"

#include <memory>
#include <string>

namespace engine {

// Checks an unpacked application against the maker's signing key.
class CodeSignatureVerifier final : public AppVerifier {
public:
    // publicKey: base64 of the raw Ed25519 public key; empty fails every app.
    // unpacked: digests the unpacking took of the files it wrote, which spare
    // reading those files again.
    explicit CodeSignatureVerifier(std::string publicKey,
                                   std::shared_ptr<UnpackedDigests> unpacked = nullptr)
        : publicKey_(std::move(publicKey)), unpacked_(std::move(unpacked)) {}

    StepResult<> verify(const std::filesystem::path& app) override;

private:
    std::string publicKey_;
    std::shared_ptr<UnpackedDigests> unpacked_;
};

} // namespace engine
