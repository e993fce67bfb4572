#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names a signed bundle may hold, as the scan of a bundle and the manifest
// parser both check them, and as messages show them.

// A name as a message can show it on one line: control bytes escaped, and all
// bytes above ASCII too when they are not UTF-8.
std::string printableName(std::string_view text);

// Why a text cannot stand in a manifest field, or nothing when it can. Tabs and
// newlines would split the line; the rest keeps the manifest plain UTF-8 text.
std::optional<std::string> fieldFault(std::string_view text);

// The parts of a path separated by '/', empty ones included.
std::vector<std::string_view> pathComponents(std::string_view path);

// Not empty, and no part of it empty, "." or "..".
bool isRelativeEntryPath(std::string_view path);

} // namespace engine
