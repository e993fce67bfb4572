#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

// An X client of its own on a display that watches the top-level windows other
// programs map there, as a compositor would: when one is mapped, when its
// middle is first painted, and how long its program's main thread takes to
// answer a _NET_WM_PING (a window manager's check that a program responds; Qt
// answers it from the thread that runs the event loop).
class XWindowProbe {
public:
    using Clock = std::chrono::steady_clock;

    // Throws when the display cannot be reached.
    explicit XWindowProbe(const std::string& display);
    ~XWindowProbe();

    XWindowProbe(const XWindowProbe&) = delete;
    XWindowProbe& operator=(const XWindowProbe&) = delete;

    // The next top-level window at least 100 × 100 that is mapped, and when.
    struct Mapped {
        std::uint32_t window = 0;
        Clock::time_point at;
    };
    std::optional<Mapped> waitForMap(std::chrono::milliseconds timeout);
    // When the window's middle pixel is first other than black, the colour of
    // the empty screen that an unpainted window shows.
    std::optional<Clock::time_point> waitForPaint(std::uint32_t window,
                                                  std::chrono::milliseconds timeout);
    // One ping round trip; none when no answer comes in time.
    std::optional<Clock::duration> ping(std::uint32_t window, std::chrono::milliseconds timeout);

private:
    std::uint32_t atom(const char* name);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t protocols_ = 0;
    std::uint32_t pingAtom_ = 0;
    std::uint32_t serial_ = 0;
};
