/*
 * Gathers facts about the bundle, the machine and the locale once, and serves them from a single
 * cached object. Environment::current() runs gather() the first time it is called and returns the
 * same object after that. gather() combines the bundle's identifier and info values, the
 * executable's birth time, the uname machine name, the translation query and the system locale.
 * logFileLocation() reads current(), so asking for the log path also triggers gathering.
 */
#include "support/Environment.h"

#include "kit/Bundle.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <cstring>
#include <string_view>
#include <sys/utsname.h>
#include <utility>

#ifdef __APPLE__
#include <cerrno>
#include <sys/sysctl.h>
#endif

namespace support {

namespace {

// Returns an empty string when uname fails. strnlen stops at the size of the field, so a machine
// name with no terminator is not read past its end.
std::string machineName() {
    struct utsname name;
    std::memset(&name, 0, sizeof name);
    if (uname(&name) != 0) {
        return {};
    }
    return std::string(name.machine, strnlen(name.machine, sizeof name.machine));
}

// A value of 1 means translated. ENOENT means the query name does not exist here, so there is no
// translation to report. Any other failure gives no answer.
std::optional<bool> runsTranslated() {
#ifdef __APPLE__
    int translated = 0;
    size_t size = sizeof translated;
    if (sysctlbyname("sysctl.proc_translated", &translated, &size, nullptr, 0) == 0) {
        return translated == 1;
    }
    if (errno == ENOENT) {
        return false;
    }
    return std::nullopt;
#else
    // No binary translation here: the query does not exist.
    return false;
#endif
}

// An empty path gives no date. So does a file system that records no birth time, because QFileInfo
// then returns an invalid time.
std::optional<QDateTime> creationDate(const std::filesystem::path& file) {
    if (file.empty()) {
        return std::nullopt;
    }
    const QDateTime born = QFileInfo(QString::fromStdString(file.string())).birthTime();
    if (!born.isValid()) {
        return std::nullopt;
    }
    return born;
}

// A bundle without an identifier uses the default identifier, and missing info keys give empty
// strings. With no user data folder, appSupportDirectory stays absent, so logFileLocation() is
// absent and no log is opened.
Environment gather() {
    const kit::Bundle& bundle = kit::Bundle::main();
    Environment facts;
    facts.appBundleIdentifier = bundle.identifier().value_or(defaultBundleIdentifier);
    if (auto folder = userApplicationSupportFolder()) {
        facts.appSupportDirectory = *folder / facts.appBundleIdentifier;
    }
    facts.appVersion = bundle.infoValue("CFBundleShortVersionString").value_or("");
    facts.appBuild = bundle.infoValue("CFBundleVersion").value_or("");
    facts.buildDate = creationDate(kit::Bundle::runningExecutable());
    facts.machineHardwareName = machineName();
    facts.isAppleSilicon = facts.machineHardwareName == "arm64";
    facts.isTranslated = runsTranslated();
    facts.languageCode = languageCodeFor(QLocale::system());
    return facts;
}

// Lookup is a linear scan over short codes, and the first match wins. For example, "pt" gives
// "pt-BR".
constexpr std::array<std::pair<std::string_view, std::string_view>, 29> languageCodes{{
    {"zh-Hans", "zh-CN"}, {"zh-Hant", "zh-HK"}, {"en", "en-US"}, {"es", "es-ES"}, {"fr", "fr-FR"},
    {"de", "de-DE"},      {"ja", "ja-JP"},      {"nl", "nl-NL"}, {"it", "it-IT"}, {"pt", "pt-BR"},
    {"da", "da-DK"},      {"fi", "fi-FI"},      {"nb", "nb-NO"}, {"sv", "sv-SE"}, {"ko", "ko-KR"},
    {"ru", "ru-RU"},      {"pl", "pl-PL"},      {"tr", "tr-TR"}, {"uk", "uk-UA"}, {"hr", "hr-HR"},
    {"cs", "cs-CZ"},      {"el", "el-GR"},      {"he", "he-IL"}, {"ro", "ro-RO"}, {"sk", "sk-SK"},
    {"th", "th-TH"},      {"ca", "ca-ES"},      {"hu", "hu-HU"}, {"vi", "vi-VN"},
}};

} // namespace

// The function-local static runs gather() once. Later calls return that same object and never read
// the system again.
const Environment& Environment::current() {
    static const Environment facts = gather();
    return facts;
}

// Worked cases: a Chinese locale with Traditional Han script goes "zh", then "zh-Hant", then
// "zh-HK". Chinese with any other script gives "zh-CN". The C locale becomes "en" and then
// "en-US". A language with no entry in the table also falls through to "en-US".
std::string languageCodeFor(const QLocale& locale) {
    std::string language = QLocale::languageToCode(locale.language()).toStdString();
    if (language.empty() || locale.language() == QLocale::C ||
        locale.language() == QLocale::AnyLanguage) {
        language = "en";
    }
    std::string shortCode = language;
    if (language == "zh") {
        shortCode = locale.script() == QLocale::TraditionalHanScript ? "zh-Hant" : "zh-Hans";
    }
    for (const auto& [key, value] : languageCodes) {
        if (key == shortCode) {
            return std::string(value);
        }
    }
    return "en-US";
}

std::optional<std::filesystem::path> userApplicationSupportFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(folder.toStdString());
}

// The file sits inside the folder named after the bundle identifier, so each bundle identifier
// gets its own log.
std::optional<std::filesystem::path> logFileLocation() {
    const auto& folder = Environment::current().appSupportDirectory;
    if (!folder) {
        return std::nullopt;
    }
    return *folder / ".tavo.log";
}

} // namespace support
