/*
 * Verifies an application's code signature with the stored public key, returning the failure's
 * description as the error.
 */
#include "engine/CodeSignatureVerifier.h"

#include "engine/CodeSignature.h"

namespace engine {

std::expected<void, std::string> CodeSignatureVerifier::verify(const std::filesystem::path& app) {
    // Without unpacked_, the check starts from no known digests.
    const KnownDigests known = unpacked_ ? unpacked_->take(app) : KnownDigests{};
    auto verified = verifyCodeSignature(app, publicKey_, known);
    if (!verified) {
        return std::unexpected(verified.error().description());
    }
    return {};
}

} // namespace engine
