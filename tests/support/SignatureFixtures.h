#pragma once

#include "engine/signature/ManifestFormat.h"
#include "engine/signature/SignatureProblem.h"

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

// Bundles and keys for the tests of signing and verifying.
namespace signature_fixtures {

// Writes content as the file's whole content with the given mode, making
// missing folders.
void writeFile(const std::filesystem::path& path, std::string_view content,
               std::filesystem::perms mode = std::filesystem::perms(0644));

// Changes the file's last byte, keeping its size and mode.
void flipLastByte(const std::filesystem::path& file);

// A small bundle with what real ones have: an executable, nested folders, an
// empty folder and relative links, one of them to a folder.
std::filesystem::path makeSampleApp(const std::filesystem::path& folder);

// A bundle whose files are hashed by several threads at once: the sample and
// manyFiles files of many sizes, one (17) much larger than the rest, each with
// content of its own; every third one executable.
inline constexpr int manyFiles = 48;
std::string manyFilePath(int i);
std::filesystem::path makeManyFileApp(const std::string& hint);

struct SigningKey {
    std::filesystem::path pem;
    std::string publicKey;
};

// Keys made once per test program with makeSigningKey().
const SigningKey& releaseKey();
const SigningKey& otherKey();

// The sample bundle in a folder of its own, signed with the release key.
std::filesystem::path makeSignedApp(const std::string& hint = "app");

// Signs a manifest that the signer would refuse to write, with OpenSSL alone, to
// show that the verifier does not lean on the signer's checks.
void writeHandcraftedSignature(const std::filesystem::path& app, const engine::Manifest& manifest);

void expectProblem(const std::expected<void, engine::SignatureProblem>& result,
                   engine::SignatureProblem::Kind kind, const std::string& message);

} // namespace signature_fixtures
