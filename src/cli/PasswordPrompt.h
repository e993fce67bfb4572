#pragma once

#include <optional>
#include <string>

namespace cli {

// Asks for a password on the controlling terminal, without showing what is
// typed. nullopt when there is no terminal to ask on.
std::optional<std::string> askPassword(const std::string& prompt);

} // namespace cli
