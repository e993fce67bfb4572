/*
 * Finds the PAC file address that the session's desktop proxy settings name, reading them the way
 * libproxy does. proxyDesktop picks the desktop from environment variables. For GNOME, gnomePacUrl
 * reads GSettings through GIO functions loaded with dlopen at the first call. For KDE, kdePacUrl
 * reads the kioslaverc INI file through QSettings, at the path kioslavercPath builds.
 * desktopPacUrl joins these steps and gives nullopt when the desktop is neither or names no file.
 */
#include "kit/http/DesktopPacSetting.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdlib>
#include <dlfcn.h>
#include <string_view>

namespace kit {

namespace {

// The match ignores case and finds the name anywhere in the value, so "ubuntu:GNOME" counts as
// gnome. An unset variable (nullptr) never matches.
bool mentions(const char* value, std::string_view name) {
    return value != nullptr && QString::fromUtf8(value).contains(
                                   QLatin1String(name.data(), static_cast<qsizetype>(name.size())),
                                   Qt::CaseInsensitive);
}

// GSettings through GIO, loaded only when a GNOME session asks: the program
// does not link GLib, and a session of another desktop never loads it.
struct Gio {
    void* (*schemaSource)() = nullptr;
    void* (*lookup)(void*, const char*, int) = nullptr;
    void (*schemaUnref)(void*) = nullptr;
    void* (*settingsNew)(const char*) = nullptr;
    char* (*getString)(void*, const char*) = nullptr;
    void (*objectUnref)(void*) = nullptr;
    void (*free)(void*) = nullptr;

    static const Gio* load() {
        // The lambda runs once for the process, and its result is kept for good. That includes a
        // nullptr, so a failed load is never tried again.
        static const Gio* const loaded = []() -> const Gio* {
            void* handle = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) {
                return nullptr;
            }
            auto* gio = new Gio;
            // Casts what dlsym found to the member's own pointer type and says whether it was
            // found. The || chain below stops at the first missing symbol.
            const auto find = [handle](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                    dlsym(handle, name));
                return function != nullptr;
            };
            if (!find(gio->schemaSource, "g_settings_schema_source_get_default") ||
                !find(gio->lookup, "g_settings_schema_source_lookup") ||
                !find(gio->schemaUnref, "g_settings_schema_unref") ||
                !find(gio->settingsNew, "g_settings_new") ||
                !find(gio->getString, "g_settings_get_string") ||
                !find(gio->objectUnref, "g_object_unref") || !find(gio->free, "g_free")) {
                delete gio;
                return nullptr;
            }
            return gio;
        }();
        return loaded;
    }
};

std::optional<std::string> gnomePacUrl() {
    const Gio* gio = Gio::load();
    if (gio == nullptr) {
        return std::nullopt;
    }
    constexpr const char* schemaName = "org.gnome.system.proxy";
    // g_settings_new ends the process for a schema that is not installed.
    void* source = gio->schemaSource();
    void* schema = source != nullptr ? gio->lookup(source, schemaName, 1) : nullptr;
    if (schema == nullptr) {
        return std::nullopt;
    }
    // The looked-up schema only proves that the schema is installed, so it is released at once.
    gio->schemaUnref(schema);
    void* settings = gio->settingsNew(schemaName);
    if (settings == nullptr) {
        return std::nullopt;
    }
    const auto read = [&](const char* key) {
        char* value = gio->getString(settings, key);
        // A null string reads as empty, so the check below treats it as no URL.
        std::string text = value != nullptr ? value : "";
        gio->free(value);
        return text;
    };
    const std::string mode = read("mode");
    const std::string url = read("autoconfig-url");
    gio->objectUnref(settings);
    // Only mode "auto" with a non-empty URL names a PAC file; "manual", "none" or an empty
    // autoconfig-url give nullopt.
    if (mode != "auto" || url.empty()) {
        return std::nullopt;
    }
    return url;
}

std::filesystem::path kioslavercPath() {
    // An empty XDG_CONFIG_HOME counts as unset. Without HOME, the path becomes the relative
    // ".config/kioslaverc".
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config) {
        return std::filesystem::path(config) / "kioslaverc";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".config/kioslaverc";
}

} // namespace

ProxyDesktop proxyDesktop(const std::function<const char*(const char*)>& variable) {
    // Only whether the variable is present matters, not its value. KDE is checked first, so a
    // session that sets both variables counts as KDE.
    if (variable("KDE_FULL_SESSION") != nullptr) {
        return ProxyDesktop::kde;
    }
    if (variable("GNOME_DESKTOP_SESSION_ID") != nullptr) {
        return ProxyDesktop::gnome;
    }
    // The desktops that keep their proxy settings in GNOME's schema.
    constexpr std::array<std::string_view, 6> gnomeLike{"gnome", "unity",  "cinnamon",
                                                        "mate",  "budgie", "pantheon"};
    // DESKTOP_SESSION is tried before XDG_CURRENT_DESKTOP. For example, "X-Cinnamon" or
    // "gnome-classic" gives gnome through the substring match.
    for (const char* name : {"DESKTOP_SESSION", "XDG_CURRENT_DESKTOP"}) {
        for (const auto desktop : gnomeLike) {
            if (mentions(variable(name), desktop)) {
                return ProxyDesktop::gnome;
            }
        }
    }
    return ProxyDesktop::none;
}

std::optional<std::string> kdePacUrl(const std::filesystem::path& kioslaverc) {
    // A missing or unreadable file yields no values, so ProxyType reads as 0 and the result is
    // nullopt.
    const QSettings settings(QString::fromStdString(kioslaverc.string()), QSettings::IniFormat);
    // 2: "use proxy auto configuration URL".
    if (settings.value("Proxy Settings/ProxyType").toInt() != 2) {
        return std::nullopt;
    }
    // The file is read as an INI file, which takes a value with commas for a
    // list; the desktop keeps the address whole.
    const QVariant script = settings.value("Proxy Settings/Proxy Config Script");
    const std::string url =
        (script.typeId() == QMetaType::QStringList ? script.toStringList().join(QLatin1Char(','))
                                                   : script.toString())
            .toStdString();
    if (url.empty()) {
        return std::nullopt;
    }
    return url;
}

std::optional<std::string> desktopPacUrl() {
    // std::getenv serves as the variable lookup, so the real environment decides.
    switch (proxyDesktop(&std::getenv)) {
    case ProxyDesktop::gnome:
        return gnomePacUrl();
    case ProxyDesktop::kde:
        return kdePacUrl(kioslavercPath());
    case ProxyDesktop::none:
        break;
    }
    return std::nullopt;
}

} // namespace kit
