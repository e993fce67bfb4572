#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The analytics client accepts parameter values of at most this many characters.
inline constexpr std::size_t installErrorMessageLength = 100;

// An "install_error" message fit to leave the machine: on one line, the home
// folder written as "~" (it names the user), and cut to
// installErrorMessageLength characters as a reader counts them.
std::string reportableErrorMessage(std::string_view message, const std::filesystem::path& home);

} // namespace engine
