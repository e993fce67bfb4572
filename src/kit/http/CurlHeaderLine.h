#pragma once

#include <string>
#include <string_view>

namespace kit {

// One line as curl hands it to a header callback: a response's status line, one
// of its fields, or the empty line that ends its head. With redirects and
// interim answers (100 Continue) one transfer sees several heads.
struct CurlHeaderLine {
    enum class Kind { status, field, end, other };

    Kind kind = Kind::other;
    int status = 0;
    std::string name;
    std::string value;

    static CurlHeaderLine parse(std::string_view line);
    // Field names compare without regard to case.
    static bool sameName(std::string_view a, std::string_view b);
    bool is(std::string_view fieldName) const {
        return kind == Kind::field && sameName(name, fieldName);
    }
};

} // namespace kit
