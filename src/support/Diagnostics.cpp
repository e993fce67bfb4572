/*
 * Builds the plain-text diagnostics block. DiagnosticsInput::current() gathers facts from the
 * bundle, the channel, the environment, the system and the locale. diagnosticsText() renders them
 * as padded key-value rows between two rules of dashes. Dates use a medium style derived from the
 * locale's long formats, and memory a decimal byte count in steps of a thousand. Because the input
 * is a plain value, the text can be built from any given facts.
 */
#include "support/Diagnostics.h"

#include "kit/Bundle.h"
#include "support/ChannelIdentifier.h"
#include "support/Environment.h"

#include <QSysInfo>
#include <array>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace support {

namespace {

std::uint64_t machineMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Either sysconf call can fail; memory is then reported as 0, which fileByteCount shows as
    // "Zero KB".
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// The date format without its weekday ("dddd"), the comma after it and the
// spaces after that.
QString withoutWeekday(const QString& format) {
    QString result;
    result.reserve(format.size());
    for (qsizetype at = 0; at < format.size();) {
        if (QStringView(format).sliced(at).startsWith(u"dddd")) {
            // "dddd, d MMMM yyyy" loses its weekday, the comma and the space, leaving "d MMMM
            // yyyy".
            at += 4;
            if (at < format.size() && format[at] == u',') {
                ++at;
            }
            while (at < format.size() && format[at].isSpace()) {
                ++at;
            }
        } else {
            result += format[at++];
        }
    }
    return result;
}

// The time format without its time zone ("t", "tt", …) and the spaces before it.
QString withoutTimeZone(const QString& format) {
    QString result;
    result.reserve(format.size());
    for (const QChar character : format) {
        // Each 't' is dropped along with the spaces before it, so "h:mm:ss AP t" becomes "h:mm:ss
        // AP".
        if (character == u't') {
            while (!result.isEmpty() && result.back().isSpace()) {
                result.chop(1);
            }
        } else {
            result += character;
        }
    }
    return result;
}

std::string paddedKey(const std::string& key) {
    constexpr size_t width = 14;
    // Keys shorter than 14 characters are padded so the colons line up; a longer key is kept
    // whole, not cut.
    return key.size() >= width ? key : key + std::string(width - key.size(), ' ');
}

} // namespace

DiagnosticsInput DiagnosticsInput::current() {
    const Environment& facts = Environment::current();
    DiagnosticsInput input;
    // A bundle without an identifier gives empty text rather than failing.
    input.bundleIdentifier = kit::Bundle::main().identifier().value_or("");
    input.channelIdentifier = support::channelIdentifier();
    input.isChinaChannel = isChinaChannelIdentifier(input.channelIdentifier);
    input.buildDate = facts.buildDate;
    input.now = QDateTime::currentDateTime();
    input.appVersion = facts.appVersion;
    input.appBuild = facts.appBuild;
    input.osVersion = QSysInfo::prettyProductName().toStdString();
    input.machineHardwareName = facts.machineHardwareName;
    input.isTranslated = facts.isTranslated;
    input.preferredLanguages = QLocale::system().uiLanguages();
    input.physicalMemory = machineMemory();
    input.locale = QLocale::system();
    return input;
}

std::string mediumDateTime(const QDateTime& time, const QLocale& locale) {
    // Qt offers long and short styles; the medium style is the long one with
    // abbreviated month names, no weekday and no time zone.
    QString dateFormat = withoutWeekday(locale.dateFormat(QLocale::LongFormat));
    dateFormat.replace("MMMM", "MMM");
    const QString timeFormat = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    // Both formats are trimmed so that the removed parts leave no spaces at the edges.
    return (locale.toString(time.date(), dateFormat.trimmed()) + ", " +
            locale.toString(time.time(), timeFormat.trimmed()))
        .toStdString();
}

std::string fileByteCount(std::uint64_t bytes) {
    if (bytes == 0) {
        return "Zero KB";
    }
    if (bytes == 1) {
        return "1 byte";
    }
    if (bytes < 1000) {
        return std::to_string(bytes) + " bytes";
    }
    // Each unit carries its number of decimal places: none for KB, one for MB, two from GB
    // upwards.
    constexpr std::array<std::pair<const char*, int>, 6> units{
        {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};
    double value = static_cast<double>(bytes) / 1000.0;
    size_t unit = 0;
    // Rounding first carries a value near the next unit over: 999,600 bytes is 999.6 KB, which
    // rounds to 1000, so it becomes 0.9996 MB and prints as "1 MB".
    while (unit + 1 < units.size() && std::round(value) >= 1000.0) {
        value /= 1000.0;
        ++unit;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", units[unit].second, value);
    std::string number(buffer);
    // Trailing zeros and a bare point are trimmed, so 1.50 GB prints as "1.5 GB". A KB value has
    // no point and keeps its zeros, as in "100 KB".
    if (number.find('.') != std::string::npos) {
        while (number.back() == '0') {
            number.pop_back();
        }
        if (number.back() == '.') {
            number.pop_back();
        }
    }
    return number + " " + units[unit].first;
}

std::string diagnosticsText(const DiagnosticsInput& input) {
    const std::string architecture = input.machineHardwareName + " (" +
                                     (input.isTranslated.value_or(false) ? "Rosetta" : "Native") +
                                     ")";
    // A missing build date falls back to the moment the facts were gathered; an unknown
    // translation flag counts as native.
    const std::pair<std::string, std::string> rows[] = {
        {"Bundle ID", input.bundleIdentifier},
        {"Channel ID", input.channelIdentifier + (input.isChinaChannel ? " (CN)" : "")},
        {"Build Date", mediumDateTime(input.buildDate.value_or(input.now), input.locale)},
        {"App version", "Version " + input.appVersion + " (Build " + input.appBuild + ")"},
        {"OS version", input.osVersion},
        {"Architecture", architecture},
        {"Language", input.preferredLanguages.isEmpty()
                         ? std::string("nil")
                         : input.preferredLanguages.first().toStdString()},
        {"Memory", fileByteCount(input.physicalMemory)},
    };
    const std::string rule(48, '-');
    std::string text = "\n" + rule;
    for (const auto& [key, value] : rows) {
        // Each row starts on a new line with a branch glyph, followed by the key padded to 14
        // columns.
        text += "\n\u251C " + paddedKey(key) + ": " + value;
    }
    text += "\n" + rule;
    return text;
}

std::string diagnosticsText() {
    return diagnosticsText(DiagnosticsInput::current());
}

} // namespace support
