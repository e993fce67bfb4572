#pragma once

#include <filesystem>

namespace testing_support {

// The test process's own home folder, made fresh for the process and removed at
// its end. HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME point into it.
const std::filesystem::path& testHome();

// A new empty folder inside the test home.
std::filesystem::path makeTemporaryFolder(const std::string& hint = "tmp");

} // namespace testing_support
