#pragma once

#include "engine/signature/KnownDigest.h"
#include "engine/signature/SignatureProblem.h"
// The key that signs is made there; callers of the signature find it here too.
#include "engine/signature/SigningKeyFile.h"

#include <expected>
#include <filesystem>
#include <string_view>

namespace engine {

// The code signature of an application bundle: Contents/_CodeSignature/Manifest
// lists every entry of the bundle (see ManifestFormat.h), Manifest.sig is the
// Ed25519 signature of the manifest's bytes. The installer runs nothing it
// downloaded unless the bundle on disk is exactly what the manifest lists and the
// manifest is signed with the build's key.

// Writes the manifest of the bundle and its signature with the private key
// (PEM, Ed25519, not encrypted) into the bundle, replacing an earlier signature.
std::expected<void, SignatureProblem> signCodeSignature(const std::filesystem::path& app,
                                                        const std::filesystem::path& privateKeyPem);

// Succeeds only when the manifest is signed by the key (base64 of the raw 32-byte
// Ed25519 public key) and the bundle holds exactly what it lists. The problem
// names the first entry that differs. An empty key fails every bundle. Known
// digests stand in for reading the files they were taken of (see scanBundle).
std::expected<void, SignatureProblem> verifyCodeSignature(const std::filesystem::path& app,
                                                          std::string_view publicKeyBase64,
                                                          const KnownDigests& known = {});

} // namespace engine
