#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

// What tavo-install was asked to do. Everything left out comes from the build
// settings, so a plain `tavo-install` installs exactly as the window does.
struct InstallOptions {
    bool help = false;
    bool launch = true;
    // Instead of the build's system Applications folder.
    std::optional<std::filesystem::path> applicationsDirectory;
    // Instead of the bundle's 7zz.
    std::optional<std::filesystem::path> extractor;
    // Every request goes through this proxy instead of the system's choice;
    // "direct://" for none.
    std::optional<std::string> proxy;
    // "USER" or "USER:PASSWORD" for the proxy; the password is asked for on the
    // terminal when it is not given.
    std::optional<std::string> proxyUser;
    // How long a download waits while the system reports no network (or a
    // captive portal) before the run gives up, keeping what has arrived. Zero
    // does not wait: such a download fails as any other.
    std::optional<std::chrono::milliseconds> networkWait;
    static constexpr std::chrono::seconds defaultNetworkWait{600};
    // The most connections a download opens to its server; 1 keeps it on one.
    std::optional<int> connections;
    static constexpr int maximumConnections = 8;

    // For tests and demonstrations: a release build is never run with these.
    std::optional<std::string> downloadURL;
    std::optional<std::string> alternativeDownloadURL;
    std::optional<std::filesystem::path> caFile;
    std::optional<std::string> publicKey;
    std::optional<std::chrono::milliseconds> stallTimeout;
    std::optional<std::filesystem::path> timingsFile;

    // The arguments after the program's name; the error says what is wrong.
    static std::expected<InstallOptions, std::string> parse(std::span<const char* const> arguments);
};

std::string_view installUsageText();

} // namespace cli
