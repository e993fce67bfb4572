#pragma once

#include "support/Log.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <source_location>
#include <string>

namespace spdlog {
class async_logger;
namespace details {
class thread_pool;
}
} // namespace spdlog

namespace support {

// Appends formatted log lines to one file on a background thread:
//     2025-03-07 14:05:09.123 🚨 [Installer:358 → unarchive] message
// A file larger than maxFileSizeAtStart is deleted when the writer is created, so
// every run that starts with a large log starts a new one. The folder and the file
// are created with the first line. Destroying the writer writes what is queued.
class LogWriter {
public:
    static constexpr std::uintmax_t maxFileSizeAtStart = 512 * 1024;

    explicit LogWriter(const std::filesystem::path& file);
    ~LogWriter();

    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // False when the file could not be opened; writing then does nothing.
    bool isOpen() const;
    void write(Log::Level level, const std::source_location& site, const std::string& message);

    // "Installer::download(int)::<lambda()>" and the like, reduced to "download".
    static std::string functionName(const char* signature);
    // "/src/engine/Installer.cpp" reduced to "Installer".
    static std::string fileStem(const char* path);

private:
    std::shared_ptr<spdlog::details::thread_pool> pool_;
    std::shared_ptr<spdlog::async_logger> logger_;
};

} // namespace support
