#include "cli/TransferMeter.h"

#include <gtest/gtest.h>

using cli::TransferMeter;
using namespace std::chrono_literals;

namespace {

struct Reading {
    std::chrono::milliseconds at;
    double fraction;
    std::optional<std::uint64_t> bytes;
};

TEST(TransferMeterTest, speedAndTimeLeftFollowTheRecentPace) {
    const auto mib = std::uint64_t(1) << 20;
    struct Case {
        const char* name;
        std::vector<Reading> readings;
        std::optional<double> bytesPerSecond;
        std::optional<std::chrono::seconds> remaining;
    };
    const Case cases[] = {
        {"one reading tells nothing", {{0ms, 0.1, 1 * mib}}, std::nullopt, std::nullopt},
        {"readings too close together tell nothing",
         {{0ms, 0.1, 1 * mib}, {100ms, 0.2, 2 * mib}},
         std::nullopt,
         std::nullopt},
        // 10 MiB in all, a tenth a second.
        {"a steady pace", {{0ms, 0.1, 1 * mib}, {1000ms, 0.2, 2 * mib}}, 1.0 * mib, 8s},
        // The file on disk grows in steps and lags behind between them; the
        // fraction sets the pace, and a lagging reading does not shrink the size.
        {"bytes on disk that lag behind",
         {{0ms, 0.1, 1 * mib}, {500ms, 0.15, 1 * mib}, {1000ms, 0.2, 2 * mib}},
         1.0 * mib,
         8s},
        // Before the file exists there is a pace but no size.
        {"no size known yet", {{0ms, 0.0, std::nullopt}, {1000ms, 0.1, 0}}, std::nullopt, 9s},
        // Only the last three seconds count.
        {"an old burst is forgotten",
         {{0ms, 0.0, 0}, {1000ms, 0.5, 5 * mib}, {2000ms, 0.51, 5 * mib}, {5000ms, 0.54, 5 * mib}},
         0.1 * mib,
         46s},
        {"a stall has no end in sight",
         {{0ms, 0.3, 3 * mib}, {2000ms, 0.3, 3 * mib}},
         0.0,
         std::nullopt},
        // A retry starts over: the earlier transfer's pace says nothing.
        {"a transfer that starts over",
         {{0ms, 0.0, 0}, {1000ms, 0.6, 6 * mib}, {1100ms, 0.0, std::nullopt}},
         std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferMeter meter;
        const auto start = TransferMeter::Clock::now();
        for (const auto& reading : c.readings) {
            meter.sample(start + reading.at, reading.fraction, reading.bytes);
        }
        const auto rate = meter.bytesPerSecond();
        ASSERT_EQ(rate.has_value(), c.bytesPerSecond.has_value());
        if (rate) {
            EXPECT_NEAR(*rate, *c.bytesPerSecond, 0.01 * mib);
        }
        EXPECT_EQ(meter.remaining(), c.remaining);
    }
}

} // namespace
