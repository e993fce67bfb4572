/*
 * Holds the process's single LogWriter behind a shared mutex. isOpen() and write() take shared
 * locks, so many threads can write at once while the writer queues the lines. finish() takes the
 * exclusive lock: it waits for writes in progress, then destroys the writer, which writes out the
 * queue. After that, every call finds no writer and does nothing.
 */
#include "support/Log.h"

#include "support/Environment.h"
#include "support/LogWriter.h"

#include <memory>
#include <mutex>
#include <shared_mutex>

namespace Log {

namespace {

// The process's one log, opened on first use at the log file location.
class ProcessLog {
public:
    static ProcessLog& instance() {
        static ProcessLog log;
        return log;
    }

    bool isOpen() {
        std::shared_lock lock(mutex_);
        return writer_ && writer_->isOpen();
    }

    void write(Level level, const std::source_location& site, const std::string& message) {
        std::shared_lock lock(mutex_);
        if (writer_) {
            writer_->write(level, site, message);
        }
    }

    void finish() {
        std::unique_lock lock(mutex_);
        writer_.reset();
    }

private:
    // With no log location, writer_ stays null and logging stays off for the whole process.
    ProcessLog() {
        if (auto file = support::logFileLocation()) {
            writer_ = std::make_unique<support::LogWriter>(*file);
        }
    }

    std::shared_mutex mutex_;
    std::unique_ptr<support::LogWriter> writer_;
};

} // namespace

namespace detail {

bool isEnabled() {
    return ProcessLog::instance().isOpen();
}

void write(Level level, const std::source_location& site, std::string message) {
    ProcessLog::instance().write(level, site, message);
}

} // namespace detail

void finish() {
    ProcessLog::instance().finish();
}

} // namespace Log
