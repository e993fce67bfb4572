#pragma once

#include <filesystem>
#include <string>

namespace support {

// The distribution channel the installer was obtained through: normally ten
// decimal digits, kept in an extended attribute on the installer's bundle (and
// on the installed application) or written into the bundle's name.
inline constexpr const char* channelAttributeName = "com.oxmora.tavo.channel";
inline constexpr const char* defaultChannelIdentifier = "9100000000";

// Read anew on every call: the attribute may change while the installer runs.
std::string channelIdentifier();
std::string channelIdentifierOfBundle(const std::filesystem::path& bundle);

bool isChinaChannel();
bool isChinaChannelIdentifier(const std::string& identifier);

} // namespace support
