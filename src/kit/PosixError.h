#pragma once

#include <string>

namespace kit {

// A failed system call: the error number and the system's message for it.
struct PosixError {
    int code = 0;
    std::string message;

    static PosixError fromErrno(int code);
    std::string description() const { return message; }
    // The disk, or the user's quota on it, is full.
    bool isDiskFull() const { return isDiskFullCode(code); }
    static bool isDiskFullCode(int code);
    friend bool operator==(const PosixError&, const PosixError&) = default;
};

} // namespace kit
