/*
 * Writes and reads the manifest text so that the text written from a manifest parses back to the
 * same entries. manifestText emits the version line and one tab-separated line per entry.
 * parseManifest needs a final newline and the exact version line. It then parses each line through
 * parseEntry and requires strictly increasing paths, the order findEntry's binary search depends
 * on.
 */
#include "engine/signature/ManifestFormat.h"

#include "engine/signature/EntryNames.h"

#include <algorithm>

namespace engine {

namespace {

std::string_view kindWord(ManifestEntry::Kind kind) {
    switch (kind) {
    case ManifestEntry::Kind::directory:
        return "dir";
    case ManifestEntry::Kind::file:
        return "file";
    case ManifestEntry::Kind::link:
        return "link";
    }
    // Reached only for a value outside the enum.
    return "";
}

// Always yields at least one part, and keeps a trailing empty one: "a\t" gives "a" and "". This
// makes fields[0] below always present.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // At npos, end - start wraps, and substr clamps it to the rest of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

bool isLowercaseSha256(std::string_view text) {
    // Uppercase is refused so one digest has only one text.
    return text.size() == 64 && std::ranges::all_of(text, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// One line after the version line: the entry, or why it is not one.
std::expected<ManifestEntry, std::string> parseEntry(std::string_view line) {
    const std::vector<std::string_view> fields = split(line, '\t');
    ManifestEntry entry;
    const std::string_view kind = fields[0];
    size_t expectedFields = 0;
    if (kind == "dir") {
        entry.kind = ManifestEntry::Kind::directory;
        expectedFields = 2;
    } else if (kind == "file") {
        entry.kind = ManifestEntry::Kind::file;
        expectedFields = 4;
    } else if (kind == "link") {
        entry.kind = ManifestEntry::Kind::link;
        expectedFields = 3;
    } else {
        return std::unexpected("unknown kind of entry");
    }
    // A missing field or an extra tab changes the count: "dir\tA\tx" has three fields and is
    // refused.
    if (fields.size() != expectedFields) {
        return std::unexpected("wrong number of fields");
    }
    entry.path = fields[1];
    // fieldFault returns a message on a fault, so a non-empty optional counts as true here.
    if (!isRelativeEntryPath(entry.path) || fieldFault(entry.path)) {
        return std::unexpected("the path is not a plain relative path");
    }
    // The manifest and its signature file are never entries of the manifest.
    if (entry.path == manifestPath || entry.path == manifestSignaturePath) {
        return std::unexpected("the signature lists itself");
    }
    if (entry.kind == ManifestEntry::Kind::file) {
        if (!isLowercaseSha256(fields[2])) {
            return std::unexpected("the hash is not 64 lowercase hex digits");
        }
        if (fields[3] != "x" && fields[3] != "-") {
            return std::unexpected("the executable mark is neither x nor -");
        }
        entry.sha256 = fields[2];
        entry.executable = fields[3] == "x";
    } else if (entry.kind == ManifestEntry::Kind::link) {
        if (fields[2].empty() || fieldFault(fields[2])) {
            return std::unexpected("the link target is empty or not plain text");
        }
        entry.target = fields[2];
    }
    return entry;
}

} // namespace

const ManifestEntry* findEntry(const Manifest& sorted, std::string_view path) {
    // Binary search on the path projection, compared by std::string's operator<, which is the
    // order parseManifest enforces.
    auto found = std::ranges::lower_bound(sorted, path, {}, &ManifestEntry::path);
    // lower_bound gives the first entry not less than path, so an equal path must still be
    // confirmed.
    return found != sorted.end() && found->path == path ? &*found : nullptr;
}

std::string manifestText(const Manifest& manifest) {
    std::string text(manifestVersionLine);
    text += '\n';
    for (const auto& entry : manifest) {
        text += kindWord(entry.kind);
        text += '\t';
        text += entry.path;
        switch (entry.kind) {
        case ManifestEntry::Kind::directory:
            break;
        case ManifestEntry::Kind::file:
            text += '\t';
            text += entry.sha256;
            text += entry.executable ? "\tx" : "\t-";
            break;
        case ManifestEntry::Kind::link:
            text += '\t';
            text += entry.target;
            break;
        }
        text += '\n';
    }
    return text;
}

std::expected<Manifest, std::string> parseManifest(std::string_view text) {
    const auto malformed = [](size_t lineNumber, std::string_view why) {
        return std::unexpected("The manifest is malformed at line " + std::to_string(lineNumber) +
                               ": " + std::string(why));
    };
    if (!text.ends_with('\n')) {
        return malformed(1, "the last line is not complete");
    }
    // Without this the final newline would split off an empty last line. An empty line elsewhere
    // still reaches parseEntry and is refused as an unknown kind.
    text.remove_suffix(1);
    const std::vector<std::string_view> lines = split(text, '\n');
    // split always returns at least one part, so front() exists.
    if (lines.front() != manifestVersionLine) {
        return malformed(1, "not a manifest of this version");
    }
    Manifest manifest;
    for (size_t i = 1; i < lines.size(); ++i) {
        auto entry = parseEntry(lines[i]);
        if (!entry) {
            return malformed(i + 1, entry.error());
        }
        // Strictly less, so a repeated path is refused as well as one out of order.
        if (!manifest.empty() && !(manifest.back().path < entry->path)) {
            return malformed(i + 1, "the entries are not in order");
        }
        manifest.push_back(std::move(*entry));
    }
    return manifest;
}

} // namespace engine
