/*
 * Runs its own X client that watches the root window of the display's first screen and times the
 * top-level windows other programs map there. The constructor must succeed before anything else:
 * it connects, asks for notifications about the root's children and about the root itself, and
 * looks up the two atoms that ping() needs. Both waitForMap() and ping() read the one event queue
 * through nextEvent(), and each frees every event it does not match, so a map that arrives during
 * a ping is lost. The window passed to waitForPaint() and ping() normally comes from waitForMap().
 */
#include "XWindowProbe.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <xcb/xcb.h>

namespace {

// The next event within the time, or none.
xcb_generic_event_t* nextEvent(xcb_connection_t* connection,
                               XWindowProbe::Clock::time_point deadline) {
    // Returns an event that is already queued at once; otherwise it waits on the connection's
    // socket until data arrives or the deadline passes, then checks the queue again.
    while (true) {
        if (auto* event = xcb_poll_for_event(connection)) {
            return event;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - XWindowProbe::Clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection)) {
            return nullptr;
        }
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        // duration_cast truncates, so 1.7 ms left becomes 1; the extra millisecond keeps the wait
        // from ending just short of the deadline and looping once more for nothing. The result of
        // poll is not read, because the next pass checks the queue and the clock anyway.
        poll(&descriptor, 1, static_cast<int>(left.count()) + 1);
    }
}

} // namespace

XWindowProbe::XWindowProbe(const std::string& display) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot reach the display " + display);
    }
    // Only the first screen's root is watched.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Map notifications of the root's children, and the answers to pings, which
    // programs send to the root window for its structure listeners.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    protocols_ = atom("WM_PROTOCOLS");
    pingAtom_ = atom("_NET_WM_PING");
    xcb_flush(connection_);
}

XWindowProbe::~XWindowProbe() {
    xcb_disconnect(connection_);
}

std::uint32_t XWindowProbe::atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    // On a failed lookup the atom is 0 (None).
    const std::uint32_t value = reply != nullptr ? reply->atom : 0;
    std::free(reply);
    return value;
}

std::optional<XWindowProbe::Mapped> XWindowProbe::waitForMap(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (auto* event = nextEvent(connection_, deadline)) {
        // The map time is taken as the event is read, before the geometry round trip below adds
        // its own delay.
        const auto at = Clock::now();
        std::optional<Mapped> mapped;
        // Clearing the top bit also matches events that some client sent with SendEvent.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            auto* geometry = xcb_get_geometry_reply(
                connection_, xcb_get_geometry(connection_, map->window), nullptr);
            // Override-redirect windows, such as menus and popups, are ones a window manager does
            // not manage, so they are skipped along with anything smaller than 100 × 100.
            if (geometry != nullptr && geometry->width >= 100 && geometry->height >= 100 &&
                !map->override_redirect) {
                mapped = Mapped{map->window, at};
            }
            std::free(geometry);
        }
        std::free(event);
        if (mapped) {
            return mapped;
        }
    }
    return std::nullopt;
}

std::optional<XWindowProbe::Clock::time_point>
XWindowProbe::waitForPaint(std::uint32_t window, std::chrono::milliseconds timeout) {
    auto* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (geometry == nullptr) {
        return std::nullopt;
    }
    // Halves of the size, so a 640 × 480 window is sampled at (320, 240), in window coordinates.
    const auto x = static_cast<std::int16_t>(geometry->width / 2);
    const auto y = static_cast<std::int16_t>(geometry->height / 2);
    std::free(geometry);
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        auto* image = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0u),
            nullptr);
        if (image == nullptr) {
            return std::nullopt; // the window went away
        }
        const auto* data = xcb_get_image_data(image);
        const int length = xcb_get_image_data_length(image);
        bool painted = false;
        // Only the first three bytes of the one-pixel image are read, and any of them that is not
        // zero counts as paint.
        for (int i = 0; i < length && i < 3; ++i) {
            painted = painted || data[i] != 0;
        }
        std::free(image);
        if (painted) {
            return Clock::now();
        }
        // Waits half a millisecond between samples, which bounds how late a paint can be seen.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return std::nullopt;
}

std::optional<XWindowProbe::Clock::duration> XWindowProbe::ping(std::uint32_t window,
                                                                std::chrono::milliseconds timeout) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols_;
    message.data.data32[0] = pingAtom_;
    // The counter is incremented on every ping, so a late answer to an earlier ping carries an
    // older value and fails the match below.
    message.data.data32[1] = ++serial_; // stands in for the timestamp
    message.data.data32[2] = window;
    const auto sent = Clock::now();
    // An empty event mask sends the message to the client that created the window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    const auto deadline = sent + timeout;
    while (auto* event = nextEvent(connection_, deadline)) {
        bool answered = false;
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
            // A client answers by sending the message back to the root window with the same data,
            // which reaches this client through the notifications it selected on the root.
            answered = reply->window == root_ && reply->data.data32[0] == pingAtom_ &&
                       reply->data.data32[1] == serial_;
        }
        std::free(event);
        if (answered) {
            // Measured from just before the send, so the time includes both trips through the X
            // server.
            return Clock::now() - sent;
        }
    }
    return std::nullopt;
}
