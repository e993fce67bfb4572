/*
 * Decodes property lists. decodePropertyListText gets one text from binary or XML bytes through
 * libplist and falls back to the plain-text format for a lone string. readPropertyListTexts reads
 * a file and keeps only the string entries of a top-level dictionary. Each libplist tree is owned
 * by a PlistPtr, which frees it on every return.
 */
#include "kit/PropertyList.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace kit {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

PlistPtr parseStructured(std::string_view bytes) {
    // libplist takes a 32-bit length, so larger input is refused instead of being cut short.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        return nullptr;
    }
    plist_t root = nullptr;
    const auto length = static_cast<uint32_t>(bytes.size());
    if (plist_is_binary(bytes.data(), length)) {
        plist_from_bin(bytes.data(), length, &root);
    } else if (bytes.find('<') != std::string_view::npos) {
        plist_from_xml(bytes.data(), length, &root);
    }
    return PlistPtr(root);
}

// A text with a NUL character in it is none: no property of ours holds one, and
// libplist's own copying getter ends the process on it.
std::optional<std::string> stringValue(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) {
        return std::nullopt;
    }
    uint64_t length = 0;
    const char* raw = plist_get_string_ptr(node, &length);
    if (raw == nullptr) {
        return std::nullopt;
    }
    std::string value(raw, length);
    if (value.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return value;
}

bool isBareCharacter(char c) {
    // The characters an unquoted string of the plain-text format may hold.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::string> unquote(std::string_view body) {
    std::string value;
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '"') {
            return std::nullopt; // an unescaped quote ends the string early
        }
        if (c == '\\') {
            // A backslash as the last character has nothing to escape and fails the string.
            if (++i == body.size()) {
                return std::nullopt;
            }
            switch (body[i]) {
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            case 'r':
                c = '\r';
                break;
            default:
                // Any other escaped character stands for itself, so a backslash before a quote
                // gives a quote and a doubled backslash gives one backslash.
                c = body[i];
                break;
            }
        }
        value.push_back(c);
    }
    return value;
}

std::optional<std::string> decodePlainText(std::string_view bytes) {
    const std::string_view text = trimmed(bytes);
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.front() == '"') {
        // A lone quote character has size 1 and fails here, since it would be both the opening and
        // the closing quote.
        if (text.size() < 2 || text.back() != '"') {
            return std::nullopt;
        }
        // The quoted text "a\tb" yields the body a\tb, which unquotes to a, a tab and b.
        return unquote(text.substr(1, text.size() - 2));
    }
    for (char c : text) {
        if (!isBareCharacter(c)) {
            return std::nullopt;
        }
    }
    return std::string(text);
}

} // namespace

std::optional<std::string> decodePropertyListText(std::string_view bytes) {
    if (PlistPtr root = parseStructured(bytes)) {
        return stringValue(root.get());
    }
    return decodePlainText(bytes);
}

std::map<std::string, std::string> readPropertyListTexts(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as no bytes, which parseStructured rejects, so the result
    // is an empty map.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::map<std::string, std::string> texts;
    PlistPtr root = parseStructured(bytes);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        return texts;
    }
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(root.get(), &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root.get(), iterator, &key, &value);
        // A null key marks the end of the dictionary.
        if (key == nullptr) {
            break;
        }
        if (auto text = stringValue(value)) {
            // Entries that are not strings, or whose text holds a NUL, are skipped.
            texts.emplace(key, *text);
        }
        // Each key comes back as a malloc'd copy that the caller frees, whether or not its entry
        // was kept.
        std::free(key);
    }
    std::free(iterator);
    return texts;
}

} // namespace kit
