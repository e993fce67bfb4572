#include "cli/ProgressDisplay.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// What a display wrote to a file.
std::string written(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    return text;
}

} // namespace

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
