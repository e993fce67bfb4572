#include "support/Log.h"
#include "support/Environment.h"
#include "support/FileFixtures.h"
#include "support/LogWriter.h"
#include "support/TestFolders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

using testing_support::readFile;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        result.push_back(line);
    }
    return result;
}

struct Failure {
    std::string description() const { return "disk full"; }
};

class LogWriterTest : public testing::Test {
protected:
    void SetUp() override {
        file = testing_support::makeTemporaryFolder("log") / "deep/er/.tavo.log";
    }

    // Writes through a writer of its own and returns the file once it is closed.
    std::string writeAndRead(const std::function<void(support::LogWriter&)>& body) {
        {
            support::LogWriter writer(file);
            body(writer);
        }
        return readFile(file);
    }

    std::filesystem::path file;
};

} // namespace

TEST_F(LogWriterTest, LineFormatHasTimeSymbolSiteAndMessage) {
    const std::source_location site = std::source_location::current();
    const std::string text = writeAndRead([&](support::LogWriter& writer) {
        writer.write(Log::Level::error, site, "Failed to unarchive: bad data");
    });
    const std::regex format(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} 🚨 \[LogTest:(\d+) → TestBody\] )"
        R"(Failed to unarchive: bad data\n$)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, format)) << text;
    EXPECT_EQ(std::stoul(match[1]), site.line());
}

TEST_F(LogWriterTest, EachLevelHasItsSymbol) {
    const std::pair<Log::Level, std::string> levels[] = {
        {Log::Level::verbose, "\U0001F4AC"}, {Log::Level::debug, "\U0001FAB2"},
        {Log::Level::info, "\U0001F4A0"},    {Log::Level::warning, "\u26A0\uFE0F"},
        {Log::Level::error, "\U0001F6A8"},
    };
    const std::string text = writeAndRead([&](support::LogWriter& writer) {
        for (const auto& [level, symbol] : levels) {
            writer.write(level, std::source_location::current(), "m");
        }
    });
    const auto written = lines(text);
    ASSERT_EQ(written.size(), std::size(levels));
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].substr(24, levels[i].second.size() + 2), levels[i].second + " [");
    }
}

TEST_F(LogWriterTest, MultiLineMessagesAreWrittenUnchanged) {
    const std::string text = writeAndRead([](support::LogWriter& writer) {
        writer.write(Log::Level::info, std::source_location::current(),
                     "\n---\n\u251C Row : 1\n---");
    });
    EXPECT_TRUE(text.ends_with("] \n---\n\u251C Row : 1\n---\n")) << text;
}

TEST_F(LogWriterTest, LargeFileAtStartIsReplacedSmallerOneIsAppendedTo) {
    const std::pair<std::uintmax_t, bool> cases[] = {{524289, true}, {524288, false}, {10, false}};
    for (const auto& [size, replaced] : cases) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
        const std::string text = writeAndRead([](support::LogWriter& writer) {
            writer.write(Log::Level::info, std::source_location::current(), "first of the run");
        });
        EXPECT_EQ(text.starts_with("xxxx"), !replaced) << size;
        EXPECT_EQ(std::filesystem::file_size(file) > size, !replaced) << size;
        EXPECT_TRUE(text.ends_with("first of the run\n"));
    }
}

TEST_F(LogWriterTest, LinesFromManyThreadsNeverInterleave) {
    constexpr int threads = 4;
    constexpr int perThread = 500;
    const std::string text = writeAndRead([](support::LogWriter& writer) {
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&writer, t] {
                for (int i = 0; i < perThread; ++i) {
                    writer.write(Log::Level::debug, std::source_location::current(),
                                 "thread " + std::to_string(t) + " line " + std::to_string(i));
                }
            });
        }
    });
    const auto written = lines(text);
    ASSERT_EQ(written.size(), static_cast<size_t>(threads * perThread));
    std::vector<int> next(threads, 0);
    const std::regex line(R"(.*\] thread (\d) line (\d+)$)");
    for (const auto& entry : written) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(entry, match, line)) << entry;
        const int t = std::stoi(match[1]);
        EXPECT_EQ(std::stoi(match[2]), next[t]++) << "lines of one thread keep their order";
    }
}

TEST_F(LogWriterTest, UnwritableFileLeavesTheWriterClosed) {
    const auto blocker = testing_support::makeTemporaryFolder("log") / "a-file";
    std::ofstream(blocker) << "not a folder";
    support::LogWriter writer(blocker / ".tavo.log");
    EXPECT_FALSE(writer.isOpen());
    writer.write(Log::Level::error, std::source_location::current(), "goes nowhere");
}

TEST(LogNames, FunctionNamesAreReducedToTheFunction) {
    const std::pair<const char*, const char*> cases[] = {
        {"void engine::Installer::download(int)", "download"},
        {"engine::Installer::download(int)::<lambda(double)>", "download"},
        {"bool engine::Installer::launchApp()", "launchApp"},
        {"std::function<void()> kit::make(int)", "make"},
        {"std::map<std::basic_string<char>, int> support::f(const std::map<int, int>&)", "f"},
        {"int main(int, char**)", "main"},
        {"void Foo<T>::bar() [with T = int]", "bar"},
        {"void Foo::operator()()", "operator()"},
        {"", ""},
    };
    for (const auto& [signature, expected] : cases) {
        EXPECT_EQ(support::LogWriter::functionName(signature), expected) << signature;
    }
    EXPECT_EQ(support::LogWriter::fileStem("/src/engine/Installer.cpp"), "Installer");
    EXPECT_EQ(support::LogWriter::fileStem("String.cpp"), "String");
}

TEST(LogItems, ItemsAreDescribedAndJoinedWithSpaces) {
    const std::optional<int> absent;
    const char* nullText = nullptr;
    EXPECT_EQ(Log::detail::joined("Failed to set Channel ID", Failure{}),
              "Failed to set Channel ID disk full");
    EXPECT_EQ(Log::detail::joined(absent, nullptr, nullText, std::optional<int>(3)),
              "nil nil nil 3");
    EXPECT_EQ(Log::detail::joined(42, 2.5, 100.0, true, std::string("x")), "42 2.5 100.0 true x");
    EXPECT_EQ(Log::detail::joined(), "");
}

TEST(ProcessLog, WritesToTheLogFileLocationAndFinishes) {
    Log::info("first");
    Log::error("Failed to set Channel ID", Failure{});
    Log::warning(std::optional<std::string>());
    Log::finish();
    Log::error("after finishing: dropped");
    const auto written = lines(readFile(*support::logFileLocation()));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_TRUE(written[0].ends_with("→ TestBody] first")) << written[0];
    EXPECT_TRUE(written[1].ends_with("] Failed to set Channel ID disk full")) << written[1];
    EXPECT_TRUE(written[2].ends_with("] nil")) << written[2];
}
