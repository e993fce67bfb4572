#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A property every input must keep. Its failure ends the run the way a crash
// does, so the fuzzer keeps the input that broke it.
inline void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", property);
        std::abort();
    }
}

} // namespace fuzz
