#pragma once

#include "support/Describe.h"

#include <source_location>
#include <string>

// The installer's log: one file, one line per call, written off the calling
// thread. Each level is a call that takes any number of items:
//
//     Log::error("Failed to set Channel ID", error);
//
// The items are described (see support::describe) and joined with spaces, and
// the call site's file, line and function are recorded automatically.
namespace Log {

enum class Level { verbose, debug, info, warning, error };

// Writes every line logged so far and closes the log; later calls write nothing.
// The application calls it last, so the closing line is on disk when it exits.
void finish();

namespace detail {

bool isEnabled();
void write(Level level, const std::source_location& site, std::string message);

template <typename... Items> std::string joined(const Items&... items) {
    std::string message;
    bool first = true;
    ((message += first ? "" : " ", message += support::describe(items), first = false), ...);
    return message;
}

template <Level level, typename... Items> struct Line {
    explicit Line(const Items&... items, const std::source_location& site) {
        // The message is built only when it will be written.
        if (isEnabled()) {
            write(level, site, joined(items...));
        }
    }
};

} // namespace detail

#define TAVO_LOG_LEVEL(name)                                                                       \
    template <typename... Items> struct name {                                                     \
        name(const Items&... items,                                                                \
             const std::source_location& site = std::source_location::current()) {                \
            detail::Line<Level::name, Items...>(items..., site);                                   \
        }                                                                                          \
    };                                                                                             \
    template <typename... Items> name(const Items&...) -> name<Items...>;

TAVO_LOG_LEVEL(verbose)
TAVO_LOG_LEVEL(debug)
TAVO_LOG_LEVEL(info)
TAVO_LOG_LEVEL(warning)
TAVO_LOG_LEVEL(error)

#undef TAVO_LOG_LEVEL

} // namespace Log
