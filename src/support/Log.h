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

// The first item of a log call. Converting to it records the call site, and it
// keeps only a reference: the item is described when the line is written.
class FirstItem {
public:
    template <typename T>
    FirstItem(const T& item, const std::source_location& site = std::source_location::current())
        : item_(&item),
          describe_([](const void* p) { return support::describe(*static_cast<const T*>(p)); }),
          site_(site) {}

    std::string description() const { return describe_(item_); }
    const std::source_location& site() const { return site_; }

private:
    const void* item_;
    std::string (*describe_)(const void*);
    std::source_location site_;
};

template <typename... Items> void line(Level level, const FirstItem& first, const Items&... rest) {
    if (isEnabled()) {
        write(level, first.site(), joined(first, rest...));
    }
}

} // namespace detail

// For a call on behalf of someone else's call site (a wrapper that captured it).
template <typename... Items>
void lineAt(Level level, const std::source_location& site, const Items&... items) {
    if (detail::isEnabled()) {
        detail::write(level, site, detail::joined(items...));
    }
}

template <typename... Items> void verbose(const detail::FirstItem& first, const Items&... rest) {
    detail::line(Level::verbose, first, rest...);
}
template <typename... Items> void debug(const detail::FirstItem& first, const Items&... rest) {
    detail::line(Level::debug, first, rest...);
}
template <typename... Items> void info(const detail::FirstItem& first, const Items&... rest) {
    detail::line(Level::info, first, rest...);
}
template <typename... Items> void warning(const detail::FirstItem& first, const Items&... rest) {
    detail::line(Level::warning, first, rest...);
}
template <typename... Items> void error(const detail::FirstItem& first, const Items&... rest) {
    detail::line(Level::error, first, rest...);
}

} // namespace Log
