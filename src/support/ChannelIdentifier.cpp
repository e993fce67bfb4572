/*
 * Finds the installer's channel identifier in three steps: the bundle's extended attribute,
 * decoded as property-list text, then a run of ten digits in the bundle's name, then the default.
 * The China test decides a ten-character identifier by its first digit and checks any other
 * identifier against a fixed list.
 */
#include "support/ChannelIdentifier.h"

#include "kit/Bundle.h"
#include "kit/ExtendedAttributes.h"
#include "kit/PropertyList.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace support {

namespace {

constexpr std::array<std::string_view, 18> legacyChinaChannels{
    "50003", "50004", "50006", "50013", "50014", "50015", "50016", "50017", "50018",
    "50019", "50020", "50049", "50050", "50051", "50052", "50053", "50054", "50055",
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "Tavo Installer 9100012345.app" names channel 9100012345: the first run of
// exactly ten digits in the name without its extension.
std::optional<std::string> identifierInName(const std::string& name) {
    size_t i = 0;
    while (i < name.size()) {
        if (!isDigit(name[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < name.size() && isDigit(name[end])) {
            ++end;
        }
        // A run longer or shorter than ten digits is skipped whole, so "12345678901" yields
        // nothing rather than its first ten digits.
        if (end - i == 10) {
            return name.substr(i, 10);
        }
        i = end;
    }
    return std::nullopt;
}

} // namespace

std::string channelIdentifierOfBundle(const std::filesystem::path& bundle) {
    // An attribute that is present but fails to decode falls through to the name, not to the
    // default.
    if (auto bytes = kit::readExtendedAttribute(channelAttributeName, bundle.string())) {
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto identifier = kit::decodePropertyListText(text)) {
            return *identifier;
        }
    }
    if (auto identifier = identifierInName(bundle.stem().string())) {
        return *identifier;
    }
    return defaultChannelIdentifier;
}

std::string channelIdentifier() {
    return channelIdentifierOfBundle(kit::Bundle::main().path());
}

bool isChinaChannelIdentifier(const std::string& identifier) {
    // Every listed entry is five characters long, so a ten-character identifier is decided by its
    // leading '8' alone.
    if (identifier.size() == 10) {
        return identifier.front() == '8';
    }
    return std::ranges::find(legacyChinaChannels, identifier) != legacyChinaChannels.end();
}

bool isChinaChannel() {
    return isChinaChannelIdentifier(channelIdentifier());
}

} // namespace support
