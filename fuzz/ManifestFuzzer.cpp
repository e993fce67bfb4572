// The code-signature manifest of a downloaded application: text from the
// download, parsed once its signature holds.

#include "FuzzCheck.h"
#include "engine/signature/ManifestFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto manifest = engine::parseManifest(text);
    if (manifest) {
        fuzz::require(engine::manifestText(*manifest) == text,
                      "an accepted manifest is exactly the text the signer writes for it");
    }
    return 0;
}
