#include "cli/ProgressDisplay.h"

#include "support/NumberFormat.h"

#include <cmath>

namespace cli {

namespace {

// A terminal redrawn more often than this only flickers.
constexpr auto redrawInterval = std::chrono::milliseconds(100);
constexpr int barWidth = 30;

std::string formatted(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int wholePercent(double percent) {
    // Truncated toward zero, as the window shows it: 99.9 is not done yet.
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

} // namespace

std::string describeRate(double bytesPerSecond) {
    if (bytesPerSecond < 1024) {
        return formatted("%.0f B/s", std::max(0.0, bytesPerSecond));
    }
    if (bytesPerSecond < 1024 * 1024) {
        return formatted("%.1f KiB/s", bytesPerSecond / 1024);
    }
    return formatted("%.1f MiB/s", bytesPerSecond / (1024 * 1024));
}

std::string describeDuration(std::chrono::seconds duration) {
    const long long total = std::max<long long>(0, duration.count());
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    }
    return text;
}

ProgressDisplay::ProgressDisplay(std::FILE* out, std::FILE* errors, Style style,
                                 BytesOnDisk bytesOnDisk)
    : out_(out), errors_(errors), style_(style), bytesOnDisk_(std::move(bytesOnDisk)) {}

void ProgressDisplay::downloadStarted() {
    meter_.reset();
    downloadingNow_ = true;
    percent_ = 0;
    shownTenth_ = -1;
    // A download that continues bytes on disk starts part of the way: the 0 the
    // engine sets at every start is not where it is, and no pace runs from it.
    awaitingFirstReport_ = bytesOnDisk_ && bytesOnDisk_().value_or(0) > 0;
}

void ProgressDisplay::downloading(double percent) {
    if (!downloadingNow_) {
        downloadStarted();
    }
    if (awaitingFirstReport_ && percent == 0) {
        return;
    }
    awaitingFirstReport_ = false;
    percent_ = percent;
    measure();
    if (style_ == Style::lines) {
        const int tenth = wholePercent(percent) / 10;
        if (tenth > shownTenth_) {
            shownTenth_ = tenth;
            const std::string more = details();
            std::fprintf(out_, "Downloading\u2026 %s%s\n", percentText(tenth * 10).c_str(),
                         more.empty() ? "" : ("  " + more).c_str());
            std::fflush(out_);
        }
        return;
    }
    const auto now = TransferMeter::Clock::now();
    if (!barShown_ || now - lastDrawn_ >= redrawInterval || wholePercent(percent) == 100) {
        drawBar();
    }
}

std::string ProgressDisplay::percentText(int percent) const {
    return support::percentText(percent, locale_).toStdString();
}

void ProgressDisplay::tick() {
    if (!downloadingNow_ || awaitingFirstReport_ || style_ != Style::bar) {
        return;
    }
    measure();
    drawBar();
}

void ProgressDisplay::line(const std::string& text) {
    endBar();
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

void ProgressDisplay::problem(const std::string& text) {
    endBar();
    std::fprintf(errors_, "tavo-install: %s\n", text.c_str());
    std::fflush(errors_);
}

void ProgressDisplay::endBar() {
    downloadingNow_ = false;
    if (barShown_) {
        // The bar stays on screen as it last was; what follows goes below it.
        std::fputc('\n', out_);
        std::fflush(out_);
        barShown_ = false;
    }
}

void ProgressDisplay::measure() {
    meter_.sample(TransferMeter::Clock::now(), std::clamp(percent_ / 100, 0.0, 1.0),
                  bytesOnDisk_ ? bytesOnDisk_() : std::nullopt);
}

std::string ProgressDisplay::details() const {
    std::string text;
    if (const auto rate = meter_.bytesPerSecond()) {
        text = describeRate(*rate);
    }
    if (const auto left = meter_.steadyRemaining()) {
        text += (text.empty() ? "" : ", ") + describeDuration(*left) + " left";
    }
    return text;
}

void ProgressDisplay::drawBar() {
    const int percent = wholePercent(percent_);
    const int filled = percent * barWidth / 100;
    std::string bar;
    for (int i = 0; i < barWidth; ++i) {
        bar += i < filled ? "\u2588" : "\u2591";
    }
    // Back to the start of the line and clear it: the new text may be shorter.
    // The percentage keeps its width, as wide as "100%" is written.
    const QString shown = support::percentText(percent, locale_)
                              .rightJustified(support::percentText(100, locale_).size());
    std::fprintf(out_, "\r\x1b[KDownloading\u2026 %s %s  %s", bar.c_str(),
                 shown.toStdString().c_str(), details().c_str());
    std::fflush(out_);
    barShown_ = true;
    lastDrawn_ = TransferMeter::Clock::now();
}

} // namespace cli
