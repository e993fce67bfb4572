#include "kit/PosixError.h"

#include <cerrno>
#include <cstring>

namespace kit {

PosixError PosixError::fromErrno(int code) {
    // strerror_r in its GNU form may return a static text instead of filling the buffer.
    char buffer[256] = {};
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return PosixError{code, text};
}

bool PosixError::isDiskFullCode(int code) {
    return code == ENOSPC || code == EDQUOT;
}

} // namespace kit
