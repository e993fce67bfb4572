#include "engine/unpack/ArchiveListing.h"

#include <charconv>
#include <string>

namespace engine {

namespace {

bool isWithin(std::string_view path, std::string_view item) {
    if (item.empty()) {
        return false;
    }
    const std::string inside = "/" + std::string(item);
    const auto ends = [&](std::string_view text) {
        return text == item || text.ends_with(inside);
    };
    if (ends(path)) {
        return true;
    }
    // A path inside the item: some prefix of it, ending before a "/", is the item.
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        if (ends(path.substr(0, slash))) {
            return true;
        }
    }
    return false;
}

std::optional<std::uint64_t> parseSize(std::string_view text) {
    // Folders and links may have no size at all.
    if (text.empty()) {
        return 0;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

struct Entry {
    std::optional<std::string_view> path;
    std::string_view size;
};

} // namespace

std::optional<UnpackedSize> unpackedSizeFromListing(std::string_view listing,
                                                    std::string_view item) {
    UnpackedSize total;
    bool inEntries = false;
    bool valid = true;
    Entry entry;
    const auto finishEntry = [&] {
        if (entry.path && isWithin(*entry.path, item)) {
            const auto size = parseSize(entry.size);
            if (!size || total.bytes + *size < total.bytes) {
                valid = false;
            } else {
                total.bytes += *size;
                ++total.entries;
            }
        }
        entry = Entry{};
    };

    std::size_t start = 0;
    while (start <= listing.size() && valid) {
        auto end = listing.find('\n', start);
        if (end == std::string_view::npos) {
            end = listing.size();
        }
        std::string_view line = listing.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!inEntries) {
            inEntries = line.size() >= 10 && line.find_first_not_of('-') == std::string_view::npos;
            continue;
        }
        if (line.empty()) {
            finishEntry();
            continue;
        }
        const auto separator = line.find(" = ");
        const auto key =
            line.substr(0, separator == std::string_view::npos ? line.size() : separator);
        const auto value =
            separator == std::string_view::npos ? std::string_view() : line.substr(separator + 3);
        if (key == "Path") {
            // A new path without a blank line before it starts the next entry.
            if (entry.path) {
                finishEntry();
            }
            entry.path = value;
        } else if (key == "Size") {
            entry.size = value;
        }
    }
    if (valid) {
        finishEntry();
    }
    if (!inEntries || !valid) {
        return std::nullopt;
    }
    return total;
}

} // namespace engine
