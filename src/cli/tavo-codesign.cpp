// tavo-codesign: makes signing keys, signs application bundles and verifies them,
// with the same code the installer verifies downloaded applications with.
//
// Exit status: 0 success, 1 failure (the problem is printed), 2 wrong usage.

#include "engine/signature/CodeSignature.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

constexpr const char* usageText =
    "usage: tavo-codesign keygen PRIVATE.pem\n"
    "       tavo-codesign sign --key PRIVATE.pem APP\n"
    "       tavo-codesign verify --public-key BASE64 APP\n"
    "\n"
    "keygen  writes a new Ed25519 private key (never over an existing file) and\n"
    "        prints its public key in base64, as TAVO_SIGNING_PUBLIC_KEY takes it\n"
    "sign    writes Contents/_CodeSignature/Manifest and Manifest.sig into APP\n"
    "verify  exits 0 only when APP is signed with the key and unchanged\n";

// The problem comes first, then the whole usage text, all on stderr; "%.*s" is needed because a
// string_view need not end in a null character.
int usage(std::string_view problem) {
    std::fprintf(stderr, "tavo-codesign: %.*s\n%s", int(problem.size()), problem.data(), usageText);
    return exitUsage;
}

int failure(const engine::SignatureProblem& problem) {
    std::fprintf(stderr, "tavo-codesign: %s\n", problem.description().c_str());
    return exitFailure;
}

// The arguments of sign and verify: one option with a value and one bundle, in
// either order.
struct BundleArguments {
    std::string option;
    std::string app;
};

// Walks the arguments once. The named option takes the next argument as its value, even one
// starting with "-". Any other dash argument is refused, and the first plain argument is the
// bundle. So "APP --key k.pem" and "--key k.pem APP" both give option "k.pem" and app "APP".
// problem is set only when nullopt is returned.
std::optional<BundleArguments> bundleArguments(std::span<char*> arguments,
                                               std::string_view optionName, std::string& problem) {
    std::optional<std::string> option;
    std::optional<std::string> app;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == optionName) {
            // Refuses a repeated option, and one that is the last argument with no value after it.
            if (option || i + 1 == arguments.size()) {
                problem = std::string(optionName) + " needs one value";
                return std::nullopt;
            }
            option = arguments[++i];
        } else if (argument.starts_with("-")) {
            problem = "unknown option " + std::string(argument);
            return std::nullopt;
        } else if (app) {
            problem = "one application bundle at a time";
            return std::nullopt;
        } else {
            app = argument;
        }
    }
    if (!option) {
        problem = std::string(optionName) + " is required";
        return std::nullopt;
    }
    if (!app) {
        problem = "the application bundle is missing";
        return std::nullopt;
    }
    return BundleArguments{*option, *app};
}

} // namespace

int main(int argc, char* argv[]) {
    // Skips the program's name; with argc 0 or 1 the span is empty rather than reaching past argv.
    const std::span<char*> arguments(argv + 1, argc > 1 ? size_t(argc - 1) : 0);
    if (arguments.empty()) {
        return usage("a command is required");
    }
    const std::string_view command = arguments[0];
    const auto rest = arguments.subspan(1);

    if (command == "-h" || command == "--help" || command == "help") {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (command == "keygen") {
        // Exactly one argument, and not a dash one, so "keygen --help" is a usage error rather
        // than a key file of that name.
        if (rest.size() != 1 || std::string_view(rest[0]).starts_with("-")) {
            return usage("keygen takes the path of the private key to write");
        }
        auto publicKey = engine::makeSigningKey(rest[0]);
        if (!publicKey) {
            return failure(publicKey.error());
        }
        // Alone on standard output, so that a script can take it with $(...).
        std::printf("%s\n", publicKey->c_str());
        return 0;
    }
    if (command == "sign" || command == "verify") {
        const bool signing = command == "sign";
        std::string problem;
        // sign reads the private key's path from --key, verify the base64 public key from
        // --public-key; the engine's calls take it as the second argument.
        auto parsed = bundleArguments(rest, signing ? "--key" : "--public-key", problem);
        if (!parsed) {
            return usage(problem);
        }
        if (signing) {
            // Only a failure of the engine's call ends with status 1 and its description; the
            // confirmation goes to stdout.
            if (auto signedApp = engine::signCodeSignature(parsed->app, parsed->option);
                !signedApp) {
                return failure(signedApp.error());
            }
            std::printf("%s: signed\n", parsed->app.c_str());
            return 0;
        }
        if (auto verified = engine::verifyCodeSignature(parsed->app, parsed->option); !verified) {
            return failure(verified.error());
        }
        std::printf("%s: valid signature\n", parsed->app.c_str());
        return 0;
    }
    // Any other word, a misspelled command among them, is wrong usage with status 2.
    return usage("unknown command " + std::string(command));
}
