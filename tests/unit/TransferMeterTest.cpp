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

TEST(TransferMeterTest, theTimeLeftCountsDownSteadilyWhileThePaceHolds) {
    // A tenth of a percent every 100 ms on average, delivered in bursts: the
    // recent pace wobbles, the time left shown does not.
    TransferMeter meter;
    const auto start = TransferMeter::Clock::now();
    double fraction = 0;
    std::optional<std::chrono::seconds> lastRaw;
    std::optional<std::chrono::seconds> lastSteady;
    bool rawWentUp = false;
    for (int tick = 1; tick <= 200; ++tick) {
        if (tick % 5 == 0) {
            fraction += 0.005;
        }
        meter.sample(start + tick * 100ms, fraction, std::uint64_t(fraction * (8ull << 30)));
        const auto raw = meter.remaining();
        const auto steady = meter.steadyRemaining();
        if (raw && lastRaw && *raw > *lastRaw) {
            rawWentUp = true;
        }
        if (tick > 40) {
            ASSERT_TRUE(steady.has_value()) << tick;
            if (lastSteady) {
                EXPECT_LE(*steady, *lastSteady) << "the time left went up at tick " << tick;
            }
        }
        lastRaw = raw;
        lastSteady = steady;
    }
    EXPECT_TRUE(rawWentUp) << "the pace never wobbled: the case shows nothing";

    // Half the pace for real: the time left follows at once, not over minutes.
    for (int tick = 201; tick <= 260; ++tick) {
        if (tick % 10 == 0) {
            fraction += 0.005;
        }
        meter.sample(start + tick * 100ms, fraction, std::uint64_t(fraction * (8ull << 30)));
    }
    ASSERT_TRUE(meter.steadyRemaining().has_value());
    ASSERT_TRUE(meter.remaining().has_value());
    EXPECT_NEAR(static_cast<double>(meter.steadyRemaining()->count()),
                static_cast<double>(meter.remaining()->count()),
                0.2 * static_cast<double>(meter.remaining()->count()) + 1);
}

TEST(TransferMeterTest, sizesPastFourGibibytes) {
    // 4.6 GiB of 5.1 GiB on disk, 10 MiB a second since.
    const double total = 5476083302.0;
    TransferMeter meter;
    const auto start = TransferMeter::Clock::now();
    const auto at = [&](double bytes) {
        return bytes / total;
    };
    meter.sample(start, at(4939212390.0), 4939212390u);
    meter.sample(start + 1s, at(4939212390.0 + 10485760), 4939212390u + 10485760u);
    ASSERT_TRUE(meter.bytesPerSecond().has_value());
    EXPECT_NEAR(*meter.bytesPerSecond(), 10485760.0, 1024.0);
    ASSERT_TRUE(meter.remaining().has_value());
    EXPECT_EQ(meter.remaining()->count(), 51);
}
