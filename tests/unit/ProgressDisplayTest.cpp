#include "cli/ProgressDisplay.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <thread>

using cli::ProgressDisplay;
using namespace std::chrono_literals;

namespace {

// What a display wrote to a file.
std::string written(std::FILE* file) {
    std::fflush(file);
    std::string text;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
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
    display.setLocale(QLocale::c());

    display.downloadStarted();
    display.downloading(0); // the engine's start, before the transfer reports
    display.downloading(80.0);
    const auto firstReport = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(300ms);
    onDisk = static_cast<std::uint64_t>(total * 0.9);
    display.downloading(90.0);
    const auto elapsed = std::chrono::steady_clock::now() - firstReport;

    const std::string text = written(out);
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
    display.setLocale(QLocale::c());
    display.downloadStarted();
    display.downloading(0);
    display.downloading(35.5);
    const std::string text = written(out);
    EXPECT_TRUE(text.starts_with("Downloading\u2026 0%\nDownloading\u2026 30%")) << text;
    std::fclose(out);
    std::fclose(errors);
}

TEST(ProgressDisplay, WritesThePercentageInTheUsersLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"C", "Downloading\u2026 40%\n"},
        {"fr_FR", "Downloading\u2026 40\u00A0%\n"},
        {"tr_TR", "Downloading\u2026 %40\n"},
    };
    for (const auto& [locale, expected] : cases) {
        std::FILE* out = std::tmpfile();
        std::FILE* errors = std::tmpfile();
        cli::ProgressDisplay display(out, errors, cli::ProgressDisplay::Style::lines,
                                     [] { return std::nullopt; });
        display.setLocale(QLocale(locale));
        display.downloading(45.5);
        EXPECT_EQ(written(out), expected) << locale;
        std::fclose(out);
        std::fclose(errors);
    }
}

TEST(ProgressDisplay, KeepsTheBarsPercentageAsWideAsAHundred) {
    for (const char* locale : {"C", "fr_FR", "tr_TR"}) {
        std::FILE* out = std::tmpfile();
        std::FILE* errors = std::tmpfile();
        cli::ProgressDisplay display(out, errors, cli::ProgressDisplay::Style::bar,
                                     [] { return std::nullopt; });
        display.setLocale(QLocale(locale));
        display.downloading(5);
        display.downloading(100);
        const std::string text = written(out);
        // Two redraws, each starting with a carriage return and a clear.
        const auto second = text.find('\r', 1);
        ASSERT_NE(second, std::string::npos) << text;
        // The percentage: after the bar.
        const auto percentage = [](const std::string& line) {
            std::size_t end = 0;
            for (const char* block : {"\u2588", "\u2591"}) {
                if (const auto at = line.rfind(block); at != std::string::npos) {
                    end = std::max(end, at + std::string(block).size());
                }
            }
            // Nothing is known of the speed here: only spaces follow.
            QString shown = QString::fromStdString(line.substr(end));
            while (shown.endsWith(' ')) {
                shown.chop(1);
            }
            return shown;
        };
        const QString early = percentage(text.substr(0, second));
        const QString done = percentage(text.substr(second));
        EXPECT_TRUE(done.contains("100")) << done.toStdString();
        EXPECT_EQ(early.size(), done.size())
            << locale << ": \"" << early.toStdString() << "\" \"" << done.toStdString() << "\"";
        std::fclose(out);
        std::fclose(errors);
    }
}
