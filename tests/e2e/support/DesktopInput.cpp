/*
 * Drives keyboard and mouse input on an X display by running xdotool with DISPLAY set to that
 * display. Each action is a separate xdotool run with a 20 s limit, and it counts as done when the
 * exit code is 0. waitForWindow() returns a window id as text, and geometry(), pressKey(), type()
 * and click() take that id. Each input action first focuses the window or moves the pointer to it,
 * and it sends the input only if that step worked.
 */
#include "e2e/support/DesktopInput.h"

#include "e2e/support/RunProgram.h"

#include <QProcessEnvironment>
#include <regex>
#include <sstream>
#include <thread>

namespace e2e {

DesktopInput::DesktopInput(std::string display) : display_(std::move(display)) {}

bool DesktopInput::xdotool(const std::vector<std::string>& arguments, std::string* out) const {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display_));
    const auto result =
        runProgram("/usr/bin/xdotool", arguments, {}, std::chrono::seconds(20), environment);
    // The output is handed back even when xdotool fails.
    if (out != nullptr) {
        *out = result.out;
    }
    return result.exitCode == 0;
}

std::optional<std::string> DesktopInput::waitForWindow(const std::string& title,
                                                       std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        std::string found;
        // xdotool takes the name as a regular expression, so "^" and "$" make the match cover the
        // whole title; when several windows match, only the first id in the output is returned.
        if (xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}, &found) &&
            !found.empty()) {
            return found.substr(0, found.find('\n'));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::optional<DesktopInput::Geometry> DesktopInput::geometry(const std::string& window) const {
    std::string shell;
    // With --shell the output has lines such as "X=10", "Y=20", "WIDTH=640" and "HEIGHT=480",
    // which give {10, 20, 640, 480}.
    if (!xdotool({"getwindowgeometry", "--shell", window}, &shell)) {
        return std::nullopt;
    }
    Geometry geometry;
    const std::pair<const char*, int*> fields[] = {{"X", &geometry.x},
                                                   {"Y", &geometry.y},
                                                   {"WIDTH", &geometry.width},
                                                   {"HEIGHT", &geometry.height}};
    for (const auto& [name, value] : fields) {
        std::smatch match;
        // The leading \b keeps a key from matching the end of another key; if any of the four
        // fields is missing, there is no geometry at all.
        if (!std::regex_search(shell, match, std::regex(std::string("\\b") + name + "=(-?\\d+)"))) {
            return std::nullopt;
        }
        *value = std::stoi(match[1]);
    }
    return geometry;
}

bool DesktopInput::pressKey(const std::string& window, const std::string& key) const {
    // Without a window manager nobody hands out the focus: it is set directly,
    // and the key then goes through the test extension to whoever holds it.
    return xdotool({"windowfocus", "--sync", window}) && xdotool({"key", key});
}

bool DesktopInput::type(const std::string& window, const std::string& text) const {
    // "--" ends the options, so text beginning with "-" is typed rather than read as an option;
    // keys go 30 ms apart.
    return xdotool({"windowfocus", "--sync", window}) &&
           xdotool({"type", "--delay", "30", "--", text});
}

bool DesktopInput::click(const std::string& window, int x, int y) const {
    // --window makes x and y relative to the window, and --sync waits until the pointer has
    // arrived before the click of button 1.
    return xdotool(
               {"mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y)}) &&
           xdotool({"click", "1"});
}

} // namespace e2e
