#include "support/LogWriter.h"

#include <spdlog/async_logger.h>
#include <spdlog/details/thread_pool.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstring>
#include <string_view>
#include <system_error>

namespace support {

namespace {

spdlog::level::level_enum spdlogLevel(Log::Level level) {
    switch (level) {
    case Log::Level::verbose:
        return spdlog::level::trace;
    case Log::Level::debug:
        return spdlog::level::debug;
    case Log::Level::info:
        return spdlog::level::info;
    case Log::Level::warning:
        return spdlog::level::warn;
    case Log::Level::error:
        return spdlog::level::err;
    }
    return spdlog::level::err;
}

std::string_view levelSymbol(spdlog::level::level_enum level) {
    switch (level) {
    case spdlog::level::trace:
        return "\U0001F4AC";
    case spdlog::level::debug:
        return "\U0001FAB2";
    case spdlog::level::info:
        return "\U0001F4A0";
    case spdlog::level::warn:
        return "\u26A0\uFE0F";
    default:
        return "\U0001F6A8";
    }
}

void append(spdlog::memory_buf_t& dest, std::string_view text) {
    dest.append(text.data(), text.data() + text.size());
}

struct LevelSymbolFlag final : spdlog::custom_flag_formatter {
    void format(const spdlog::details::log_msg& msg, const std::tm&,
                spdlog::memory_buf_t& dest) override {
        append(dest, levelSymbol(msg.level));
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<LevelSymbolFlag>();
    }
};

struct FileStemFlag final : spdlog::custom_flag_formatter {
    void format(const spdlog::details::log_msg& msg, const std::tm&,
                spdlog::memory_buf_t& dest) override {
        append(dest, LogWriter::fileStem(msg.source.filename));
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<FileStemFlag>();
    }
};

struct FunctionFlag final : spdlog::custom_flag_formatter {
    void format(const spdlog::details::log_msg& msg, const std::tm&,
                spdlog::memory_buf_t& dest) override {
        append(dest, LogWriter::functionName(msg.source.funcname));
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<FunctionFlag>();
    }
};

// One worker thread per writer keeps lines in call order; a full queue makes the
// caller wait rather than drop lines. Every slot of the queue is allocated when
// the writer starts, before the window can appear, so the queue is short: the
// worker writes a line in microseconds, and a longer burst only makes its
// caller wait for it.
constexpr size_t queueCapacity = 64;

} // namespace

LogWriter::LogWriter(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!error && size > maxFileSizeAtStart) {
        std::filesystem::remove(file, error);
    }

    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    formatter->add_flag<LevelSymbolFlag>('k');
    formatter->add_flag<FileStemFlag>('N');
    formatter->add_flag<FunctionFlag>('U');
    formatter->set_pattern("%Y-%m-%d %H:%M:%S.%e %k [%N:%# \u2192 %U] %v");

    pool_ = std::make_shared<spdlog::details::thread_pool>(queueCapacity, 1);
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string());
        sink->set_formatter(std::move(formatter));
        logger_ = std::make_shared<spdlog::async_logger>("tavo", std::move(sink), pool_,
                                                         spdlog::async_overflow_policy::block);
    } catch (const spdlog::spdlog_ex&) {
        // No writable log file: the installer works on without a log.
        logger_.reset();
        return;
    }
    logger_->set_level(spdlog::level::trace);
    logger_->flush_on(spdlog::level::trace);
    // A failing write must never reach the console or the caller.
    logger_->set_error_handler([](const std::string&) {});
}

LogWriter::~LogWriter() {
    // The pool's worker writes every queued line before it is joined; only then is
    // the file closed, on this thread.
    pool_.reset();
    logger_.reset();
}

bool LogWriter::isOpen() const {
    return logger_ != nullptr;
}

void LogWriter::write(Log::Level level, const std::source_location& site,
                      const std::string& message) {
    if (!logger_) {
        return;
    }
    logger_->log(
        spdlog::source_loc{site.file_name(), static_cast<int>(site.line()), site.function_name()},
        spdlogLevel(level), spdlog::string_view_t(message));
}

std::string LogWriter::fileStem(const char* path) {
    if (path == nullptr) {
        return {};
    }
    std::string_view name(path);
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (const auto dot = name.find('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

std::string LogWriter::functionName(const char* signature) {
    if (signature == nullptr) {
        return {};
    }
    const std::string_view text(signature);
    // The qualified name ends at the first parenthesis outside template arguments;
    // for a lambda that is the enclosing function's.
    size_t end = text.size();
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>' && depth > 0) {
            --depth;
        } else if (c == '(' && depth == 0) {
            if (text.substr(0, i).ends_with("operator")) {
                continue;
            }
            end = i;
            break;
        }
    }
    const std::string_view qualified = text.substr(0, end);
    // Drop the return type, then every qualifier: what is left names the function.
    size_t start = 0;
    depth = 0;
    for (size_t i = 0; i < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>' && depth > 0) {
            --depth;
        } else if (depth == 0 && c == ' ') {
            start = i + 1;
        } else if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return std::string(qualified.substr(start));
}

} // namespace support
