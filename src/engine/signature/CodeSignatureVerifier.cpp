/*
 * Serves as the installer's verify step around verifyCodeSignature. It takes from the unpacking
 * the digests of this app's files, and turns any problem into a logged unarchive step failure.
 */
#include "engine/signature/CodeSignatureVerifier.h"

#include "engine/signature/CodeSignature.h"
#include "support/Log.h"

namespace engine {

StepResult<> CodeSignatureVerifier::verify(const std::filesystem::path& app) {
    const KnownDigests known = unpacked_ ? unpacked_->take(app) : KnownDigests{};
    auto verified = verifyCodeSignature(app, publicKey_, known);
    if (!verified) {
        const std::string message = "Invalid code signature: " + verified.error().description();
        Log::error(message);
        return std::unexpected(StepFailure{"unarchive", message, std::nullopt});
    }
    return {};
}

} // namespace engine
