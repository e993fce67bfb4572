// The channel identifier as an extended attribute holds it: a property list in
// the binary, XML or plain-text form, written by whoever made the download.

#include "FuzzCheck.h"
#include "kit/PropertyList.h"
#include "support/ChannelIdentifier.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto text = kit::decodePropertyListText(bytes)) {
        support::isChinaChannelIdentifier(*text);
    }
    return 0;
}
