#pragma once

#include <expected>
#include <string>
#include <utility>

namespace engine {

// Why a bundle's signature does not hold, or why one could not be made.
struct SignatureProblem {
    enum class Kind {
        badPublicKey,     // the verification key is not a base64 Ed25519 public key
        badPrivateKey,    // the signing key is unreadable or not an Ed25519 private key
        missingSignature, // the manifest or its signature file is absent
        badSignature,     // the signature does not match the manifest under the key
        badManifest,      // signed, but not a manifest this program writes
        changed,          // an entry differs from the manifest
        missing,          // an entry of the manifest is not in the bundle
        added,            // an entry of the bundle is not in the manifest
        unsafeEntry,      // a special file, a name no manifest can hold, a link leaving the bundle
        fileError,        // the bundle or a key file could not be read or written
    };

    Kind kind;
    std::string message;

    std::string description() const { return message; }

    // The failed result of any step of signing or verifying.
    static std::unexpected<SignatureProblem> failure(Kind kind, std::string message) {
        return std::unexpected(SignatureProblem{kind, std::move(message)});
    }
};

} // namespace engine
