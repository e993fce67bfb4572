// The extractor's technical listing of an archive from the network ("7zz l -slt").

#include "FuzzCheck.h"
#include "engine/unpack/ArchiveListing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The path of the item whose unpacked size, entry count and needed folders the listing is searched
// for.
constexpr std::string_view item = "Tavo Installer/Tavo.app";

// Rejects empty parts, such as the one in "a//b", and the parts "." and "..".
bool isPlainPart(std::string_view part) {
    return !part.empty() && part != "." && part != "..";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view listing(reinterpret_cast<const char*>(data), size);
    const auto [unpacked, folders] = engine::listedItem(listing, item);
    if (unpacked) {
        fuzz::require(unpacked->bytes == 0 || unpacked->entries > 0,
                      "bytes are counted only with an entry");
    }
    // A list that is sorted with no two neighbours equal names each folder once.
    fuzz::require(std::ranges::is_sorted(folders) &&
                      std::ranges::adjacent_find(folders) == folders.end(),
                  "the folders are sorted and named once");
    for (const std::string& folder : folders) {
        std::size_t start = 0;
        for (std::size_t slash; (slash = folder.find('/', start)) != std::string::npos;
             start = slash + 1) {
            fuzz::require(isPlainPart(std::string_view(folder).substr(start, slash - start)),
                          "a folder's path has plain parts only");
            // Binary search is valid because the list was shown to be sorted, and a prefix always
            // sorts before the longer path.
            fuzz::require(std::ranges::binary_search(folders, folder.substr(0, slash)),
                          "the folder holding a folder is made too, and before it");
        }
        fuzz::require(isPlainPart(std::string_view(folder).substr(start)),
                      "a folder's path has plain parts only");
    }
    return 0;
}
