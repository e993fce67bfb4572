#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// Writes text as a file's whole content, making missing folders.
void writeFile(const std::filesystem::path& path, const std::string& text);

// A file's whole content; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

} // namespace testing_support
