#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The manifest of a bundle's code signature: UTF-8 text, one line per entry
// after a version line, sorted by the bytes of the path, fields separated by
// tabs:
//
//     tavo-manifest 1
//     dir     Contents
//     file    Contents/MacOS/Tavo     <sha256 hex>    x      (x executable, - not)
//     link    Contents/Current        A
//
// Same entries, same bytes: the signer and the verifier build the text the same
// way, and the parser takes back only text that manifestText() writes.

struct ManifestEntry {
    enum class Kind { directory, file, link };

    Kind kind = Kind::file;
    std::string path;        // relative to the bundle, separated by '/'
    std::string sha256;      // files: 64 lowercase hex digits
    bool executable = false; // files: any execute bit set
    std::string target;      // links: the target exactly as stored

    friend bool operator==(const ManifestEntry&, const ManifestEntry&) = default;
};

// Entries sorted by the bytes of their paths.
using Manifest = std::vector<ManifestEntry>;

inline constexpr std::string_view manifestVersionLine = "tavo-manifest 1";
inline constexpr std::string_view manifestPath = "Contents/_CodeSignature/Manifest";
inline constexpr std::string_view manifestSignaturePath = "Contents/_CodeSignature/Manifest.sig";

// The entry at the path in a sorted manifest; null when there is none.
const ManifestEntry* findEntry(const Manifest& sorted, std::string_view path);

std::string manifestText(const Manifest& manifest);

// The entries of a manifest's text, or why the text is not one: "The manifest
// is malformed at line N: ...". Accepts only what manifestText() writes; reads
// nothing but the text, so any bytes may be given to it.
std::expected<Manifest, std::string> parseManifest(std::string_view text);

} // namespace engine
