#pragma once

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

namespace support {

// What the summary at the head of every run's log is made of.
struct DiagnosticsInput {
    std::string bundleIdentifier;
    std::string channelIdentifier;
    bool isChinaChannel = false;
    std::optional<QDateTime> buildDate;
    QDateTime now;
    std::string appVersion;
    std::string appBuild;
    std::string osVersion;
    std::string machineHardwareName;
    std::optional<bool> isTranslated;
    QStringList preferredLanguages;
    std::uint64_t physicalMemory = 0;
    QLocale locale;

    // The running installer's values.
    static DiagnosticsInput current();
};

// Eight "├ Key           : value" rows between two lines of 48 hyphens, starting
// with a line feed so that the rows line up under the log line's prefix.
std::string diagnosticsText(const DiagnosticsInput& input);
std::string diagnosticsText();

// "Mar 7, 2025, 2:05:09 PM" in the locale's words and order.
std::string mediumDateTime(const QDateTime& time, const QLocale& locale);

// A size in decimal units as file sizes are shown: "512 bytes", "34 KB", "1.5 MB", "25.77 GB".
std::string fileByteCount(std::uint64_t bytes);

} // namespace support
