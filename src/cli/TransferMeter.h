#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace cli {

// The speed of a download and the time it still needs, from what it reported
// over the last few seconds. The engine tells only the fraction done, which
// moves smoothly; the file growing on disk tells the size, but it grows in large
// steps and lags behind (the client writes through a big buffer). So the speed
// is the fraction's pace times the size the file has shown so far.
class TransferMeter {
public:
    using Clock = std::chrono::steady_clock;

    explicit TransferMeter(std::chrono::milliseconds window = std::chrono::seconds(3));

    // A new transfer: what came before says nothing about it.
    void reset();
    // fraction: 0 to 1; bytes: how much of the file is on disk now, if known
    // (never more than the fraction stands for).
    void sample(Clock::time_point now, double fraction, std::optional<std::uint64_t> bytes);

    // Absent until two samples lie far enough apart to tell.
    std::optional<double> bytesPerSecond() const;
    // The time left at the recent pace.
    std::optional<std::chrono::seconds> remaining() const;
    // The time left as a person reads it: while the pace holds steady (the
    // recent pace's estimate stays within a fifth of the countdown of the
    // earlier one), the earlier estimate counts down by the clock and moves
    // only slowly towards the recent one; when the pace changes for real, the
    // recent estimate is taken at once.
    std::optional<std::chrono::seconds> steadyRemaining() const;

private:
    struct Sample {
        Clock::time_point time;
        double fraction;
    };

    // The fraction's pace over the window, per second.
    std::optional<double> fractionPerSecond() const;
    std::optional<double> secondsLeft() const;
    void updateSteadyEstimate(Clock::time_point now);

    std::chrono::milliseconds window_;
    std::deque<Sample> samples_;
    // The largest size the file on disk implied: bytes on disk over the
    // fraction can only fall short of the whole.
    std::optional<double> totalBytes_;
    struct Estimate {
        Clock::time_point time;
        double secondsLeft;
    };
    std::optional<Estimate> steady_;
};

} // namespace cli
