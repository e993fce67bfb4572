#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How much an item of an archive takes once unpacked.
struct UnpackedSize {
    std::uint64_t bytes = 0;   // the sizes of its files
    std::uint64_t entries = 0; // its files, folders and links, itself included
};

// What the extraction of item (a path inside the archive, "Tavo Installer/Tavo.app")
// makes, read in one pass from the technical listing the extractor prints for
// "l -slt": blocks of "Key = Value" lines, one block per entry, after a line of
// dashes. An entry belongs to the item when its path is the item or lies inside
// it, also when the item sits inside another folder (the extraction matches it
// there too). The listing comes from an archive off the network.
struct ListedItem {
    // Absent when the listing is not one (no entries part, a size of the item
    // that is not a number, sizes that overflow).
    std::optional<UnpackedSize> size;
    // Every folder above an entry of the item, as a path relative to the
    // extraction's folder ("Tavo Installer", "Tavo Installer/Tavo.app", …), each
    // after the folder that holds it. Empty when the listing is not one, or when
    // a path of the item is not a plain relative path (empty, ".", ".." parts).
    std::vector<std::string> folders;
};

ListedItem listedItem(std::string_view listing, std::string_view item);

} // namespace engine
