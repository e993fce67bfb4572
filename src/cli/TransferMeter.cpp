#include "cli/TransferMeter.h"

#include <algorithm>
#include <cmath>

namespace cli {

namespace {

// Closer together than this, two samples tell more about timer jitter than
// about the transfer.
constexpr auto shortestSpan = std::chrono::milliseconds(250);
// Beyond this an estimate means "not any time soon", and no clock reads it.
constexpr double longestEstimate = 100.0 * 3600;
// How far the recent estimate may stray from the countdown and still count as
// the same pace, and how slowly the countdown follows it then (the time for
// about two thirds of the difference).
constexpr double steadyTolerance = 0.2;
constexpr double steadyFollowSeconds = 5.0;

double secondsBetween(TransferMeter::Clock::time_point from, TransferMeter::Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

TransferMeter::TransferMeter(std::chrono::milliseconds window) : window_(window) {}

void TransferMeter::reset() {
    samples_.clear();
    totalBytes_.reset();
    steady_.reset();
}

void TransferMeter::sample(Clock::time_point now, double fraction,
                           std::optional<std::uint64_t> bytes) {
    if (!samples_.empty() && fraction < samples_.back().fraction) {
        // Going backwards is a transfer that started over.
        reset();
    }
    if (bytes && *bytes > 0 && fraction > 0) {
        totalBytes_ = std::max(totalBytes_.value_or(0), static_cast<double>(*bytes) / fraction);
    }
    samples_.push_back(Sample{now, fraction});
    // The oldest sample kept is the last one at least a window old, so the span
    // covers the whole window once there is that much history.
    while (samples_.size() > 2 && now - samples_[1].time >= window_) {
        samples_.pop_front();
    }
    updateSteadyEstimate(now);
}

void TransferMeter::updateSteadyEstimate(Clock::time_point now) {
    const auto recent = secondsLeft();
    if (!recent) {
        steady_.reset();
        return;
    }
    if (!steady_) {
        steady_ = Estimate{now, *recent};
        return;
    }
    const double elapsed = secondsBetween(steady_->time, now);
    const double countdown = std::max(0.0, steady_->secondsLeft - elapsed);
    if (std::abs(*recent - countdown) > steadyTolerance * std::max(countdown, 1.0)) {
        steady_ = Estimate{now, *recent};
        return;
    }
    const double follow = 1.0 - std::exp(-elapsed / steadyFollowSeconds);
    steady_ = Estimate{now, countdown + follow * (*recent - countdown)};
}

std::optional<double> TransferMeter::fractionPerSecond() const {
    if (samples_.size() < 2) {
        return std::nullopt;
    }
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    if (last.time - first.time < shortestSpan) {
        return std::nullopt;
    }
    return (last.fraction - first.fraction) / secondsBetween(first.time, last.time);
}

std::optional<double> TransferMeter::bytesPerSecond() const {
    const auto pace = fractionPerSecond();
    if (!pace || !totalBytes_) {
        return std::nullopt;
    }
    return *pace * *totalBytes_;
}

std::optional<double> TransferMeter::secondsLeft() const {
    const auto pace = fractionPerSecond();
    if (!pace || !(*pace > 0)) {
        // Nothing arrives: no honest estimate.
        return std::nullopt;
    }
    const double left = std::max(0.0, 1.0 - samples_.back().fraction) / *pace;
    if (left > longestEstimate) {
        return std::nullopt;
    }
    return left;
}

std::optional<std::chrono::seconds> TransferMeter::remaining() const {
    const auto left = secondsLeft();
    if (!left) {
        return std::nullopt;
    }
    return std::chrono::seconds(static_cast<long long>(std::ceil(*left)));
}

std::optional<std::chrono::seconds> TransferMeter::steadyRemaining() const {
    if (!steady_) {
        return std::nullopt;
    }
    return std::chrono::seconds(static_cast<long long>(std::ceil(steady_->secondsLeft)));
}

} // namespace cli
