#pragma once

#include "engine/signature/SignatureProblem.h"

#include <expected>
#include <filesystem>
#include <string>

namespace engine {

// Writes a new Ed25519 private key (PEM, mode 0600) to a path where no file is yet
// and returns its public key in base64, the form verifyCodeSignature() takes.
std::expected<std::string, SignatureProblem>
makeSigningKey(const std::filesystem::path& privateKeyPem);

} // namespace engine
