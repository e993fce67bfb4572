/*
 * Parses tavo-install's command line into InstallOptions. parse walks the arguments once: flags
 * set a field directly, and every other name beginning with a dash goes to assign. assign maps the
 * name to its field and to a converter that checks the following argument. assignOnce refuses a
 * repeated option and stores the converted value, so a field stays empty exactly when its option
 * was not given. The first error stops the parse and is returned as a message naming the option.
 */
#include "cli/InstallOptions.h"

#include "kit/http/ProxyAddress.h"

#include <charconv>
#include <cmath>

namespace cli {

namespace {

// Shown for -h and --help through installUsageText. It writes the limits as literals (a default
// wait of 600 s, 1 to 8 connections), so changing defaultNetworkWait or maximumConnections means
// changing this text as well.
constexpr std::string_view usageText =
    "usage: tavo-install [options]\n"
    "\n"
    "Downloads Tavo, checks that it is the maker's, installs it into the Applications\n"
    "folder (or ~/Applications when that is not writable) and opens it. A failed\n"
    "download is tried again four times, after 0, 1, 2 and 3 seconds. Ctrl-C stops\n"
    "the download and keeps what has arrived: the next run continues from there.\n"
    "\n"
    "  --applications-dir DIR  install into DIR instead of the system Applications folder\n"
    "  --no-launch             do not open Tavo once it is installed\n"
    "  --extractor PATH        unpack with this 7zz (default: the installer bundle's,\n"
    "                          else the 7zz beside this program)\n"
    "  --proxy URL             go through this proxy instead of the system's choice\n"
    "                          (http://, https://, socks4a://, socks5://, socks5h://,\n"
    "                          socks:// for SOCKS5; direct:// for none)\n"
    "  --proxy-user USER[:PASSWORD]\n"
    "                          sign in to the proxy as USER; without the password,\n"
    "                          it is asked for on the terminal (an empty USER signs\n"
    "                          in with the Kerberos ticket you hold)\n"
    "  --network-wait SECONDS  while the computer reports no network (or a network\n"
    "                          that wants a sign-in in the browser), wait this long\n"
    "                          for it, keeping what has arrived (default 600; 0: do\n"
    "                          not wait, a download fails as without a network)\n"
    "  --connections N         download over at most N connections to the server,\n"
    "                          1 to 8 (default 8: one at first, more as long as each\n"
    "                          step makes the download faster; 1: one connection)\n"
    "  -h, --help              show this text\n"
    "\n"
    "For tests and demonstrations only (the defaults are the build's settings):\n"
    "  --download-url URL      the primary download address (https)\n"
    "  --alternative-url URL   the alternative download address (https)\n"
    "  --ca-file PEM           trust the certificates in PEM as well as the system's\n"
    "  --public-key BASE64     the Ed25519 key Tavo.app must be signed with; it replaces\n"
    "                          the build's key, and an empty key accepts nothing\n"
    "  --stall-timeout SECONDS give up on a download that receives nothing for this long\n"
    "  --timings FILE          write the phases' durations, the number of progress\n"
    "                          reports and the peak memory to FILE as JSON\n"
    "\n"
    "Exit status: 0 installed, 1 failed, 2 wrong usage, 3 not enough disk space, 4 the\n"
    "proxy asks for a sign-in or refused the one given (not tried again), 5 the\n"
    "network did not come back within --network-wait (what has arrived is kept), 130\n"
    "interrupted.\n";

using Conversion = std::expected<std::string, std::string>;

// Each converter gets the option's name, for its message, and the argument that follows the
// option. It returns the value to store or the message. This one accepts anything, the empty
// string included.
Conversion anyText(std::string_view, std::string_view value) {
    return std::string(value);
}

Conversion nonEmpty(std::string_view option, std::string_view value) {
    if (value.empty()) {
        return std::unexpected(std::string(option) + " needs a value");
    }
    return std::string(value);
}

Conversion httpsAddress(std::string_view option, std::string_view value) {
    // Downloaded code travels only over verified TLS, in a test too.
    if (!value.starts_with("https://") || value.size() == std::string_view("https://").size()) {
        return std::unexpected(std::string(option) + " needs an https:// address");
    }
    return std::string(value);
}

// The parse only validates the address: the text as given is stored, not the parsed result.
Conversion proxyAddress(std::string_view option, std::string_view value) {
    if (auto parsed = kit::ProxyAddress::parse(value); !parsed) {
        return std::unexpected(std::string(option) + ": " + parsed.error());
    }
    return std::string(value);
}

std::expected<std::chrono::milliseconds, std::string> seconds(std::string_view option,
                                                              std::string_view value) {
    double number = 0;
    // Every character must belong to the number, so "5s" stops from_chars at the s and fails the
    // end check. from_chars also reads "inf" and "nan", which isfinite then refuses. The allowed
    // range is above 0 up to one day.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
        !std::isfinite(number) || number <= 0 || number > 24 * 3600) {
        return std::unexpected(std::string(option) + " needs a number of seconds above 0");
    }
    // Rounded to whole milliseconds with a floor of 1, so a positive input never becomes 0 ms. For
    // example, 0.0004 s gives llround(0.4) = 0, which is raised to 1 ms.
    return std::chrono::milliseconds(std::max<long long>(1, std::llround(number * 1000)));
}

// A wait: 0 is none.
std::expected<std::chrono::milliseconds, std::string> waitSeconds(std::string_view option,
                                                                  std::string_view value) {
    // Only the exact text "0" means no wait. "0.0" or "00" go on to seconds, which refuses them,
    // and the message is replaced with one that allows 0.
    if (value == "0") {
        return std::chrono::milliseconds(0);
    }
    auto wait = seconds(option, value);
    if (!wait) {
        return std::unexpected(std::string(option) + " needs a number of seconds, 0 or more");
    }
    return wait;
}

std::expected<int, std::string> connectionCount(std::string_view option, std::string_view value) {
    int count = 0;
    // A whole number only: "2.5" stops at the dot and fails the end check, and a value beyond
    // int's range makes from_chars report an error.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || count < 1 ||
        count > InstallOptions::maximumConnections) {
        return std::unexpected(std::string(option) + " needs a number from 1 to " +
                               std::to_string(InstallOptions::maximumConnections));
    }
    return count;
}

// Sets an option that may be given once.
template <typename T, typename Convert>
std::expected<void, std::string> assignOnce(std::optional<T>& field, std::string_view option,
                                            std::string_view value, Convert convert) {
    // A repeat is refused before the new value is converted, even when both values are the same.
    // So "--proxy a --proxy b" reports the repetition rather than any fault in b.
    if (field) {
        return std::unexpected(std::string(option) + " is given twice");
    }
    auto converted = convert(option, value);
    if (!converted) {
        return std::unexpected(converted.error());
    }
    // T builds the field's type from the converter's result; for the folder and file options, a
    // string becomes a filesystem path.
    field = T(std::move(*converted));
    return {};
}

// The options that take a value; nullopt for a name that is none of them.
std::optional<std::expected<void, std::string>>
assign(InstallOptions& options, std::string_view option, std::string_view value) {
    // Names match exactly, with no abbreviations and no --name=value form: "--proxy=x" falls
    // through and is reported as an unknown option.
    if (option == "--applications-dir") {
        return assignOnce(options.applicationsDirectory, option, value, nonEmpty);
    }
    if (option == "--extractor") {
        return assignOnce(options.extractor, option, value, nonEmpty);
    }
    if (option == "--proxy") {
        return assignOnce(options.proxy, option, value, proxyAddress);
    }
    if (option == "--proxy-user") {
        return assignOnce(options.proxyUser, option, value, anyText);
    }
    if (option == "--network-wait") {
        return assignOnce(options.networkWait, option, value, waitSeconds);
    }
    if (option == "--connections") {
        return assignOnce(options.connections, option, value, connectionCount);
    }
    if (option == "--download-url") {
        return assignOnce(options.downloadURL, option, value, httpsAddress);
    }
    if (option == "--alternative-url") {
        return assignOnce(options.alternativeDownloadURL, option, value, httpsAddress);
    }
    if (option == "--ca-file") {
        return assignOnce(options.caFile, option, value, nonEmpty);
    }
    if (option == "--public-key") {
        // Taken as given: an empty or wrong key makes every signature check fail,
        // which is the safe way for it to be wrong.
        return assignOnce(options.publicKey, option, value, anyText);
    }
    if (option == "--stall-timeout") {
        return assignOnce(options.stallTimeout, option, value, seconds);
    }
    if (option == "--timings") {
        return assignOnce(options.timingsFile, option, value, nonEmpty);
    }
    // nullopt tells parse that the name is unknown, which is distinct from a known option whose
    // value was refused.
    return std::nullopt;
}

} // namespace

std::string_view installUsageText() {
    return usageText;
}

std::expected<InstallOptions, std::string>
InstallOptions::parse(std::span<const char* const> arguments) {
    InstallOptions options;
    // -h does not end the walk: the remaining arguments are still checked, and an error among them
    // fails the whole parse.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            options.help = true;
            continue;
        }
        if (argument == "--no-launch") {
            options.launch = false;
            continue;
        }
        // Anything without a leading dash is refused, since no positional arguments are taken. A
        // lone "-" passes this check and is then reported as unknown.
        if (!argument.starts_with("-")) {
            return std::unexpected("unexpected argument " + std::string(argument));
        }
        // The next argument is taken as the value whatever it looks like, so "--proxy-user
        // --no-launch" sets the user to "--no-launch". After the last argument, the converter sees
        // an empty value.
        const std::string_view value = i + 1 < arguments.size() ? arguments[i + 1] : "";
        auto assigned = assign(options, argument, value);
        if (!assigned) {
            return std::unexpected("unknown option " + std::string(argument));
        }
        // Checked after assign so that an unknown last name is reported as unknown. For a known
        // name, the converter's verdict on the empty value is dropped in favour of this message.
        if (i + 1 == arguments.size()) {
            return std::unexpected(std::string(argument) + " needs a value");
        }
        if (!*assigned) {
            return std::unexpected(assigned->error());
        }
        // Skips the value just consumed.
        ++i;
    }
    return options;
}

} // namespace cli
