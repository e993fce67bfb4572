#include "engine/unpack/ArchiveListing.h"

#include <charconv>
#include <set>
#include <string>

namespace engine {

namespace {

// Whether a path of the listing is the item or lies inside it.
class ItemMatch {
public:
    explicit ItemMatch(std::string_view item) : item_(item), inside_("/" + std::string(item)) {}

    bool contains(std::string_view path) const {
        if (item_.empty()) {
            return false;
        }
        if (isItem(path)) {
            return true;
        }
        // A path inside the item: some prefix of it, ending before a "/", is the item.
        for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
             slash = path.find('/', slash + 1)) {
            if (isItem(path.substr(0, slash))) {
                return true;
            }
        }
        return false;
    }

private:
    bool isItem(std::string_view text) const { return text == item_ || text.ends_with(inside_); }

    std::string_view item_;
    std::string inside_;
};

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

// Adds the folders above path to folders; false when a part of path is not plain.
bool addFoldersAbove(std::string_view path, std::set<std::string>& folders) {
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
}

} // namespace

ListedItem listedItem(std::string_view listing, std::string_view item) {
    const ItemMatch match(item);
    std::optional<UnpackedSize> total = UnpackedSize{};
    std::optional<std::set<std::string>> folders = std::set<std::string>{};
    const bool listed = forEachEntry(listing, [&](std::string_view path, std::string_view text) {
        if (!match.contains(path)) {
            return true;
        }
        if (total) {
            const auto size = parseSize(text);
            if (size && total->bytes + *size >= total->bytes) {
                total->bytes += *size;
                ++total->entries;
            } else {
                total.reset();
            }
        }
        if (folders && !addFoldersAbove(path, *folders)) {
            folders.reset();
        }
        // Read on while anything is left to learn.
        return total || folders;
    });
    ListedItem result;
    if (listed && total) {
        result.size = total;
    }
    // Sorted by path, a folder comes before the folders inside it.
    if (listed && folders) {
        result.folders.assign(folders->begin(), folders->end());
    }
    return result;
}

} // namespace engine
