/*
 * Opens the controlling terminal, turns echo off but keeps the newline echoed, reads one line,
 * then restores the saved settings; nullopt only when the terminal cannot be opened or its
 * settings cannot be read.
 */
#include "cli/PasswordPrompt.h"

#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace cli {

std::optional<std::string> askPassword(const std::string& prompt) {
    const int terminal = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (terminal < 0) {
        return std::nullopt;
    }
    termios saved{};
    if (tcgetattr(terminal, &saved) != 0) {
        ::close(terminal);
        return std::nullopt;
    }
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    silent.c_lflag |= ECHONL;
    (void)!::write(terminal, prompt.data(), prompt.size());
    tcsetattr(terminal, TCSAFLUSH, &silent);
    std::string password;
    char c = 0;
    // End of input or a failing read ends the line early, keeping what was typed.
    while (::read(terminal, &c, 1) == 1 && c != '\n' && c != '\r') {
        password += c;
    }
    tcsetattr(terminal, TCSAFLUSH, &saved);
    ::close(terminal);
    return password;
}

} // namespace cli
