#pragma once

#include "engine/InstallerState.h"
#include "kit/http/ProxyFailure.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The window's texts that are put together from translated pieces, in the
// interface language.
namespace window_texts {

// "Downloading…", and with the percentage "Downloading… 42%".
QString downloading(std::optional<long long> percent = std::nullopt);
// The status line while a download waits for the network: "Waiting for the
// network…", or the request to sign in to a captive portal; empty when it
// does not wait.
QString networkWait(engine::NetworkWait wait);
// The width of the widest downloading line ("… 999%") in the font.
double widestDownloadingWidth(const QFont& font);
// The success line while the window counts down to quitting.
QString countdown(int seconds);
// The error dialog's message: the general one, or, when the disk is full, the
// space to free in the user's own units ("1.2 GB").
QString installError(std::optional<std::uint64_t> diskSpaceNeeded);
// The error dialog's message when a proxy stopped the download, naming it.
QString proxyError(const kit::ProxyFailure& failure);
// The proxy's name as a message shows it: "host:port", kept in its own order
// within a right-to-left sentence.
QString proxyName(const kit::ProxyFailure& failure);
// The small print as rich text: the consent sentence with its two names
// linked to their pages. helpURL gives a page's address by its name ("tc",
// "pp").
QString consent(const std::function<std::string(const std::string&)>& helpURL);

} // namespace window_texts
