#pragma once

#include <QDateTime>
#include <QLocale>
#include <filesystem>
#include <optional>
#include <string>

namespace support {

// Facts about the installer's bundle, the machine and the user's locale, found
// once on first use (from any thread) and kept for the life of the process.
struct Environment {
    std::string appBundleIdentifier;
    // The per-user application data folder plus the bundle identifier: the
    // installer's working directory, which also holds the log.
    std::optional<std::filesystem::path> appSupportDirectory;
    std::string appVersion;
    std::string appBuild;
    std::optional<QDateTime> buildDate;
    std::string machineHardwareName;
    bool isAppleSilicon = false;
    // Whether the process runs under binary translation; absent when that cannot be told.
    std::optional<bool> isTranslated;
    std::string languageCode;

    static const Environment& current();
};

inline constexpr const char* defaultBundleIdentifier = "com.oxmora.tavo.installer";

// The code the maker's web pages use for a locale's language: "zh-CN", "pt-BR",
// "en-US" for anything unknown.
std::string languageCodeFor(const QLocale& locale);

// appSupportDirectory + ".tavo.log".
std::optional<std::filesystem::path> logFileLocation();

// The folder under which per-user application data lives: $XDG_DATA_HOME, else
// ~/.local/share (Application Support on macOS); absent without a home folder.
std::optional<std::filesystem::path> userApplicationSupportFolder();

} // namespace support
