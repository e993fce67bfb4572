#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A person's keyboard and mouse on a display: windows are found by title, and
// keys and clicks go through the X test extension (xdotool), so a program gets
// the very events that real devices make, wherever its focus is.
class DesktopInput {
public:
    struct Geometry {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    explicit DesktopInput(std::string display);

    // A visible window with exactly this title, once one is there.
    std::optional<std::string> waitForWindow(const std::string& title,
                                             std::chrono::milliseconds timeout) const;
    // Where the window's inside lies on the screen.
    std::optional<Geometry> geometry(const std::string& window) const;
    // Gives the window the keyboard focus and presses the key (xdotool's names:
    // "Return", "Escape", "ctrl+q").
    bool pressKey(const std::string& window, const std::string& key) const;
    // Gives the window the keyboard focus and types the text, one key per
    // character, into whatever holds the focus inside it.
    bool type(const std::string& window, const std::string& text) const;
    // Moves the pointer to a point of the window's inside and clicks the left
    // button there.
    bool click(const std::string& window, int x, int y) const;

private:
    bool xdotool(const std::vector<std::string>& arguments, std::string* out = nullptr) const;

    std::string display_;
};

} // namespace e2e
