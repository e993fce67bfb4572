#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

// How often part stands in text (a program's output, a log).
inline std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

} // namespace testing_support
