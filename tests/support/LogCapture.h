#pragma once

#include "support/Environment.h"
#include "support/Log.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// One line of the installer's log, taken apart.
struct LogLine {
    std::string symbol;
    std::string file;
    std::string function;
    std::string message;
};

// Reads what the installer's log file gained since the capture began. The log is
// written on a background thread, so each read first logs a mark of its own and
// waits for it: every line logged before the mark is then in the file.
class LogCapture {
public:
    LogCapture() : file_(support::logFileLocation().value()) {
        // A mark first, so the log is open and everything earlier is written.
        lines();
    }

    // The lines written since the previous call (or since the capture began).
    std::vector<LogLine> lines() {
        static int counter = 0;
        const std::string mark = "log-capture-mark-" + std::to_string(++counter);
        Log::info(mark);
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        size_t markAt = std::string::npos;
        while (std::chrono::steady_clock::now() < deadline) {
            text = readFrom(offset_);
            markAt = text.find("] " + mark + "\n");
            if (markAt != std::string::npos) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (markAt == std::string::npos) {
            return {};
        }
        const size_t markLineStart = text.rfind('\n', markAt);
        const std::string chunk =
            markLineStart == std::string::npos ? std::string() : text.substr(0, markLineStart + 1);
        offset_ += markAt + mark.size() + 3;
        return parse(chunk);
    }

    // The messages of the lines written from one source file since the previous call.
    std::vector<std::string> messagesFrom(const std::string& file) {
        std::vector<std::string> messages;
        for (const auto& line : lines()) {
            if (line.file == file) {
                messages.push_back(line.message);
            }
        }
        return messages;
    }

private:
    std::string readFrom(std::uintmax_t offset) const {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::vector<LogLine> parse(const std::string& chunk) {
        // Only the head goes through the expression: the library's matcher recurses
        // per character, and a message may be long.
        static const std::regex head(
            R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} (\S+) \[([^:\]]*):\d+ → ([^\]]*)\] $)");
        std::vector<LogLine> parsed;
        std::istringstream in(chunk);
        std::string text;
        while (std::getline(in, text)) {
            const size_t open = text.find(" [");
            const size_t close = open == std::string::npos ? open : text.find("] ", open);
            std::smatch match;
            if (close != std::string::npos && close < 512 &&
                std::regex_match(text.cbegin(), text.cbegin() + static_cast<long>(close) + 2, match,
                                 head)) {
                parsed.push_back({match[1], match[2], match[3], text.substr(close + 2)});
            } else if (!parsed.empty()) {
                // A message of several lines continues without a prefix.
                parsed.back().message += "\n" + text;
            }
        }
        return parsed;
    }

    std::filesystem::path file_;
    std::uintmax_t offset_ = 0;
};

} // namespace testing_support
