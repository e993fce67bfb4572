#include "engine/unpack/ArchiveListing.h"

#include <charconv>
#include <set>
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

// Hands every entry of the listing to visit, until visit returns false. False
// when the listing has no entries part, or visit refused an entry.
template <typename Visit> bool forEachEntry(std::string_view listing, Visit&& visit) {
    bool inEntries = false;
    bool valid = true;
    Entry entry;
    const auto finishEntry = [&] {
        if (entry.path) {
            valid = visit(*entry.path, entry.size);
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
    return inEntries && valid;
}

} // namespace

std::optional<UnpackedSize> unpackedSizeFromListing(std::string_view listing,
                                                    std::string_view item) {
    UnpackedSize total;
    const bool valid = forEachEntry(listing, [&](std::string_view path, std::string_view text) {
        if (!isWithin(path, item)) {
            return true;
        }
        const auto size = parseSize(text);
        if (!size || total.bytes + *size < total.bytes) {
            return false;
        }
        total.bytes += *size;
        ++total.entries;
        return true;
    });
    if (!valid) {
        return std::nullopt;
    }
    return total;
}

std::vector<std::string> foldersFromListing(std::string_view listing, std::string_view item) {
    std::set<std::string> folders;
    const bool valid = forEachEntry(listing, [&](std::string_view path, std::string_view) {
        if (!isWithin(path, item)) {
            return true;
        }
        for (std::size_t start = 0;;) {
            const auto slash = path.find('/', start);
            const auto part = path.substr(start, slash - start);
            if (part.empty() || part == "." || part == "..") {
                return false;
            }
            if (slash == std::string_view::npos) {
                return true;
            }
            folders.emplace(path.substr(0, slash));
            start = slash + 1;
        }
    });
    if (!valid) {
        return {};
    }
    // Sorted by path, a folder comes before the folders inside it.
    return {folders.begin(), folders.end()};
}

} // namespace engine
