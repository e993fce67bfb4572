/*
 * Whole-file reads and writes for tests, in binary mode so that no line endings change.
 */
#include "support/FileFixtures.h"

#include <fstream>
#include <iterator>

namespace testing_support {

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty range, so the result is an empty string.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace testing_support
