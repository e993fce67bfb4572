// How one download's file is shared out among its connections: the ranges on
// disk, which piece a connection takes next, how many connections run and
// whether a further connection's answer is the piece it asked for.
#include "kit/http/PiecePlanner.h"
#include "kit/http/ConnectionRamp.h"
#include "kit/http/PieceAnswer.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace kit {

void PrintTo(const ByteRange& range, std::ostream* out) {
    *out << "[" << range.begin << ", " << range.end << ")";
}

} // namespace kit

namespace {

using kit::ByteRange;
using kit::ByteRanges;
using kit::ConnectionRamp;
using kit::PieceAnswer;
using kit::PieceTaken;
using Ranges = std::vector<ByteRange>;

constexpr std::uint64_t mib = 1024 * 1024;
constexpr std::uint64_t gib = 1024 * mib;

TEST(PiecePlanner, RangesOnDiskAreMergedAndTheirGapsFound) {
    const struct {
        const char* name;
        Ranges added;
        Ranges merged;
        Ranges missingOf100;
    } cases[] = {
        {"nothing", {}, {}, {{0, 100}}},
        {"in order, apart", {{0, 10}, {20, 30}}, {{0, 10}, {20, 30}}, {{10, 20}, {30, 100}}},
        {"touching pieces join", {{0, 10}, {10, 20}}, {{0, 20}}, {{20, 100}}},
        {"in any order",
         {{50, 60}, {0, 10}, {20, 30}},
         {{0, 10}, {20, 30}, {50, 60}},
         {{10, 20}, {30, 50}, {60, 100}}},
        {"one bridging two", {{0, 10}, {20, 30}, {5, 25}}, {{0, 30}}, {{30, 100}}},
        {"one inside another", {{0, 50}, {10, 20}}, {{0, 50}}, {{50, 100}}},
        {"empty ones are nothing", {{10, 10}, {30, 20}}, {}, {{0, 100}}},
        {"the whole file", {{60, 100}, {0, 60}}, {{0, 100}}, {}},
        {"past 4 GiB",
         {{5 * gib, 6 * gib}, {0, 4 * gib + 1}},
         {{0, 4 * gib + 1}, {5 * gib, 6 * gib}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteRanges ranges(c.added);
        EXPECT_EQ(ranges.ranges(), c.merged);
        EXPECT_EQ(ranges.missing(100), c.missingOf100);
        std::uint64_t count = 0;
        for (const auto& range : c.merged) {
            count += range.size();
        }
        EXPECT_EQ(ranges.count(), count);
    }
    const ByteRanges big({{0, 4 * gib + 1}, {5 * gib, 6 * gib}});
    EXPECT_EQ(big.missing(7 * gib), (Ranges{{4 * gib + 1, 5 * gib}, {6 * gib, 7 * gib}}));
}

TEST(PiecePlanner, ARunAndTheNextRangeAreFoundFromAnyByte) {
    const ByteRanges ranges({{10, 20}, {40, 50}});
    const struct {
        std::uint64_t offset;
        std::uint64_t run;
        std::optional<std::uint64_t> next;
    } cases[] = {
        {0, 0, 10}, {10, 10, 10}, {15, 5, 15}, {20, 0, 40}, {45, 5, 45}, {50, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(ranges.runFrom(c.offset), c.run);
        EXPECT_EQ(ranges.nextFrom(c.offset), c.next);
    }
}

TEST(PiecePlanner, ANewConnectionTakesTheFarHalfOfTheLargestPieceLeft) {
    const struct {
        const char* name;
        Ranges free;
        Ranges inFlight;
        std::optional<PieceTaken> taken;
    } cases[] = {
        {"the first further connection halves the first's rest",
         {},
         {{10 * mib, 128 * mib}},
         PieceTaken{0, {69 * mib, 128 * mib}}},
        {"an odd size: the far half is the larger",
         {},
         {{0, 2 * mib + 1}},
         PieceTaken{0, {mib, 2 * mib + 1}}},
        {"the largest of several",
         {},
         {{0, 8 * mib}, {8 * mib, 40 * mib}, {40 * mib, 50 * mib}},
         PieceTaken{1, {24 * mib, 40 * mib}}},
        {"a free piece is taken whole",
         {{30 * mib, 34 * mib}},
         {{0, 6 * mib}},
         PieceTaken{std::nullopt, {30 * mib, 34 * mib}}},
        {"a larger half beats a free piece",
         {{30 * mib, 31 * mib}},
         {{0, 10 * mib}},
         PieceTaken{0, {5 * mib, 10 * mib}}},
        {"a free piece beats an equal half",
         {{30 * mib, 35 * mib}},
         {{0, 10 * mib}},
         PieceTaken{std::nullopt, {30 * mib, 35 * mib}}},
        {"a small free piece is still taken: nobody else will",
         {{100, 200}},
         {{0, 600 * 1024}},
         PieceTaken{std::nullopt, {100, 200}}},
        {"halves smaller than the least piece are left",
         {},
         {{0, 600 * 1024}, {mib, mib + 1000}},
         std::nullopt},
        {"nothing left", {}, {}, std::nullopt},
        {"pieces past 4 GiB", {}, {{4 * gib, 6 * gib}}, PieceTaken{0, {5 * gib, 6 * gib}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kit::takeFarHalf(c.free, c.inFlight, 512 * 1024), c.taken);
    }
}

TEST(PiecePlanner, FreePiecesAreThoseNeitherOnDiskNorAnyConnections) {
    const ByteRanges onDisk({{0, 10}, {50, 60}});
    EXPECT_EQ(kit::freePieces(100, onDisk, {{10, 30}, {60, 80}}), (Ranges{{30, 50}, {80, 100}}));
    EXPECT_EQ(kit::freePieces(100, onDisk, {{10, 50}, {60, 100}}), Ranges{});
    EXPECT_EQ(kit::freePieces(100, ByteRanges(), {}), (Ranges{{0, 100}}));
}

TEST(ConnectionRampTest, DoublesWhileAStepPaysAndGoesBackWhenOneDoesNot) {
    using Step = ConnectionRamp::Step;
    struct Measured {
        int count;
        double rate;
        Step step;
        int target;
    };
    const struct {
        const char* name;
        int maximum;
        std::vector<Measured> steps;
        int best;
    } cases[] = {
        {"each connection capped: up to the most",
         8,
         {{1, 2, Step::up, 2}, {2, 4, Step::up, 4}, {4, 8, Step::up, 8}, {8, 16, Step::hold, 8}},
         8},
        {"one connection fills the line: back to it",
         8,
         {{1, 100, Step::up, 2}, {2, 105, Step::back, 1}, {1, 100, Step::hold, 1}},
         1},
        {"the line fills at four",
         8,
         {{1, 2, Step::up, 2}, {2, 4, Step::up, 4}, {4, 7, Step::up, 8}, {8, 7.5, Step::back, 4}},
         4},
        {"exactly a tenth more is a step that pays",
         4,
         {{1, 10, Step::up, 2}, {2, 11, Step::up, 4}},
         2},
        {"a measurement of another count than the target changes nothing",
         8,
         {{1, 2, Step::up, 2}, {1, 2, Step::hold, 2}, {2, 4, Step::up, 4}},
         2},
        {"a maximum of one never steps", 1, {{1, 2, Step::hold, 1}}, 0},
        {"a maximum that is no power of two",
         6,
         {{1, 2, Step::up, 2}, {2, 4, Step::up, 4}, {4, 8, Step::up, 6}, {6, 12, Step::hold, 6}},
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionRamp ramp(c.maximum);
        EXPECT_EQ(ramp.target(), 1);
        for (const auto& measured : c.steps) {
            SCOPED_TRACE(measured.count);
            EXPECT_EQ(ramp.measured(measured.count, measured.rate), measured.step);
            EXPECT_EQ(ramp.target(), measured.target);
        }
        EXPECT_EQ(ramp.bestCount(), c.best);
    }
}

TEST(ConnectionRampTest, AServerThatTurnsAConnectionAwayHoldsTheCount) {
    ConnectionRamp ramp(8);
    ramp.measured(1, 2);
    ramp.measured(2, 4);
    ASSERT_EQ(ramp.target(), 4);
    // The fourth connection was answered 503 while three ran.
    ramp.refused(3);
    EXPECT_EQ(ramp.target(), 3);
    EXPECT_TRUE(ramp.settled());
    EXPECT_EQ(ramp.measured(3, 100), ConnectionRamp::Step::hold);
    EXPECT_EQ(ramp.target(), 3);
    // And never below one.
    ramp.refused(0);
    EXPECT_EQ(ramp.target(), 1);
}

TEST(PieceAnswerTest, OnlyThePieceAskedForOfTheSameFileIsAccepted) {
    using Verdict = PieceAnswer::Verdict;
    const kit::FileIdentity file{"\"abc-443\"", "Mon, 07 Dec 2026 10:00:00 GMT", 1000};
    const kit::FileIdentity undated{"", "Mon, 07 Dec 2026 10:00:00 GMT", 1000};
    const ByteRange asked{500, 1000};
    const struct {
        const char* name;
        kit::FileIdentity file;
        kit::ResponseHead answer;
        Verdict verdict;
    } cases[] = {
        {"the piece", file, {206, "\"abc-443\"", "", "bytes 500-999/1000", 500}, Verdict::accept},
        {"the piece, checked by its date",
         undated,
         {206, "", "Mon, 07 Dec 2026 10:00:00 GMT", "bytes 500-999/1000", 500},
         Verdict::accept},
        {"the whole file: ranges ignored",
         file,
         {200, "\"abc-443\"", "", "", 1000},
         Verdict::ignoresRanges},
        {"another part",
         file,
         {206, "\"abc-443\"", "", "bytes 0-499/1000", 500},
         Verdict::ignoresRanges},
        {"a part without its range",
         file,
         {206, "\"abc-443\"", "", "", 500},
         Verdict::ignoresRanges},
        {"the whole of a new file (If-Range failed)",
         file,
         {200, "\"abd-443\"", "", "", 1000},
         Verdict::fileChanged},
        {"a piece of a new file",
         file,
         {206, "\"abd-443\"", "", "bytes 500-999/1000", 500},
         Verdict::fileChanged},
        {"a piece of a file of another size",
         file,
         {206, "\"abc-443\"", "", "bytes 500-999/1200", 500},
         Verdict::fileChanged},
        {"a piece of another date",
         undated,
         {206, "", "Tue, 08 Dec 2026 10:00:00 GMT", "bytes 500-999/1000", 500},
         Verdict::fileChanged},
        {"busy", file, {503, "", "", "", 0}, Verdict::refused},
        {"too many requests", file, {429, "", "", "", 0}, Verdict::refused},
        {"gone", file, {404, "", "", "", 0}, Verdict::refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto judged = kit::judgePieceAnswer(asked, c.file, c.answer);
        EXPECT_EQ(judged.verdict, c.verdict);
        EXPECT_EQ(judged.reason.empty(), c.verdict == Verdict::accept) << judged.reason;
    }
}

} // namespace
