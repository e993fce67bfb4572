#include "engine/CodeSignatureVerifier.h"

#include "engine/CodeSignature.h"

namespace engine {

std::expected<void, std::string> CodeSignatureVerifier::verify(const std::filesystem::path& app) {
    auto verified = verifyCodeSignature(app, publicKey_);
    if (!verified) {
        return std::unexpected(verified.error().description());
    }
    return {};
}

} // namespace engine
