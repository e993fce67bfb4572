#include "cli/ProgressDisplay.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <thread>

using cli::ProgressDisplay;
using namespace std::chrono_literals;

namespace {

std::string read(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

} // namespace

TEST(ProgressDisplay, AResumedDownloadStartsAtItsRealShareAndCountsOnlyTheBytesOfThisRun) {
    // 5.1 GiB in all, 80 % of it on disk from an earlier run.
    constexpr double total = 5476083302.0;
    std::uint64_t onDisk = static_cast<std::uint64_t>(total * 0.8);
    std::FILE* out = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    ProgressDisplay display(out, errors, ProgressDisplay::Style::lines,
                            [&]() -> std::optional<std::uint64_t> { return onDisk; });

    display.downloadStarted();
    display.downloading(0); // the engine's start, before the transfer reports
    display.downloading(80.0);
    const auto firstReport = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(300ms);
    onDisk = static_cast<std::uint64_t>(total * 0.9);
    display.downloading(90.0);
    const auto elapsed = std::chrono::steady_clock::now() - firstReport;

    const std::string text = read(out);
    EXPECT_TRUE(text.starts_with("Downloading\u2026 80%\n")) << text;
    EXPECT_EQ(text.find("Downloading\u2026 0%"), std::string::npos) << text;
    // This run fetched a tenth of the file in at least the time measured here.
    std::smatch rate;
    ASSERT_TRUE(std::regex_search(text, rate, std::regex(R"(90%  ([0-9.]+) MiB/s)"))) << text;
    const double mibPerSecond = std::stod(rate[1]);
    const double atMost = total * 0.1 / (1 << 20) / std::chrono::duration<double>(elapsed).count();
    EXPECT_LE(mibPerSecond, atMost * 1.01) << text;
    EXPECT_GT(mibPerSecond, 0) << text;
    std::fclose(out);
    std::fclose(errors);
}

TEST(ProgressDisplay, AFreshDownloadShowsItsStart) {
    std::FILE* out = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    ProgressDisplay display(out, errors, ProgressDisplay::Style::lines,
                            []() -> std::optional<std::uint64_t> { return std::nullopt; });
    display.downloadStarted();
    display.downloading(0);
    display.downloading(35.5);
    const std::string text = read(out);
    EXPECT_TRUE(text.starts_with("Downloading\u2026 0%\nDownloading\u2026 30%")) << text;
    std::fclose(out);
    std::fclose(errors);
}
