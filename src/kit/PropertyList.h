#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The text held by a property list whose whole content is a single text, in any
// of the three encodings: binary, XML, or the plain-text form (bare characters
// such as digits, or a quoted string). Anything else gives nothing.
std::optional<std::string> decodePropertyListText(std::string_view bytes);

// The text values of a property-list dictionary (binary or XML), such as an
// Info.plist. Values of other types are left out; a file that cannot be read or
// holds no dictionary gives an empty map.
std::map<std::string, std::string> readPropertyListTexts(const std::string& path);

} // namespace kit
