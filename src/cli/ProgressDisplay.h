#pragma once

#include "cli/TransferMeter.h"

#include <QLocale>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace cli {

// What tavo-install shows while it works. On a terminal the download is one bar
// redrawn in place, with percentage, speed and time left; anywhere else (a log
// file, a pipe) every step is a plain line and the download one line per tenth.
class ProgressDisplay {
public:
    enum class Style { bar, lines };
    // How much of the file being downloaded is on disk now, when that is known.
    using BytesOnDisk = std::function<std::optional<std::uint64_t>()>;

    // Progress and steps go to out, problems to errors.
    ProgressDisplay(std::FILE* out, std::FILE* errors, Style style, BytesOnDisk bytesOnDisk);

    // A new download attempt; its progress starts from what it reports.
    void downloadStarted();
    // percent: 0 to 100, as the engine reports it.
    void downloading(double percent);
    // Called a few times a second: keeps the speed honest when nothing arrives.
    void tick();
    // A line of its own, below the bar if one is shown.
    void line(const std::string& text);
    // A problem, prefixed with the program's name, below the bar if one is shown.
    void problem(const std::string& text);
    // The locale percentages are written in: the user's (LC_ALL, LC_NUMERIC,
    // LANG), so "42%" unless a language is set.
    void setLocale(const QLocale& locale) { locale_ = locale; }

private:
    void measure();
    std::string details() const;
    std::string percentText(int percent) const;
    void drawBar();
    void endBar();

    std::FILE* out_;
    std::FILE* errors_;
    Style style_;
    BytesOnDisk bytesOnDisk_;
    TransferMeter meter_;
    bool downloadingNow_ = false;
    // A resumed download whose first report has not come yet.
    bool awaitingFirstReport_ = false;
    double percent_ = 0;
    // Lines style: the last tenth shown. Bar style: whether a bar is on screen
    // and when it was last drawn.
    int shownTenth_ = -1;
    bool barShown_ = false;
    TransferMeter::Clock::time_point lastDrawn_;
    QLocale locale_ = QLocale::system();
};

// "812 B/s", "45.2 KiB/s", "12.3 MiB/s".
std::string describeRate(double bytesPerSecond);
// "0:07", "12:05", "1:02:03".
std::string describeDuration(std::chrono::seconds duration);

} // namespace cli
