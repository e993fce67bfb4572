#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kit {

// The desktops whose proxy settings libproxy reads, besides the environment.
enum class ProxyDesktop { none, gnome, kde };

// Which desktop's settings libproxy reads in a session with these variables
// (a lookup such as std::getenv): KDE's in a KDE session, GNOME's in a GNOME
// session or one of the desktops built on its settings.
ProxyDesktop proxyDesktop(const std::function<const char*(const char*)>& variable);

// The PAC file the desktop's proxy settings name, read as libproxy reads them:
// GNOME's org.gnome.system.proxy in mode "auto" with an autoconfig-url,
// through GSettings in the same session; KDE's kioslaverc with ProxyType 2.
// nullopt when the desktop names none (or is neither). Any thread but the
// main one: GSettings may wait for its back end.
std::optional<std::string> desktopPacUrl();

// KDE's setting, from one kioslaverc file.
std::optional<std::string> kdePacUrl(const std::filesystem::path& kioslaverc);

} // namespace kit
