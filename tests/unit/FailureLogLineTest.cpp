/*
 * Table test for `engine::failureLogLine`. It formats a failed installer state and the number of
 * attempts as "[step] [N times] message". For a full disk the message adds the number of missing
 * bytes, but only when that number is above zero.
 */
#include "engine/FailureLogLine.h"

#include <gtest/gtest.h>

using engine::FailedType;
using engine::InstallerState;

TEST(FailureLogLine, NamesTheStepTheAttemptsAndWhatIsMissing) {
    // Each case carries a label for the failure report, the failed state, the attempt count and
    // the exact expected line.
    const struct {
        const char* name;
        InstallerState failure;
        int attemptsMade;
        const char* line;
    } cases[] = {
        {"download", InstallerState::failed(FailedType::download, "Failed to download Tavo"), 1,
         "[download] [1 times] Failed to download Tavo"},
        {"move after retries", InstallerState::failed(FailedType::move, "Failed to move"), 6,
         "[move] [6 times] Failed to move"},
        {"disk full, room known", InstallerState::diskFull(FailedType::unarchive, 7340032), 2,
         "[unarchive] [2 times] Not enough disk space: 7340032 more bytes are needed"},
        {"disk full past 4 GiB", InstallerState::diskFull(FailedType::download, 5476083302ull), 1,
         "[download] [1 times] Not enough disk space: 5476083302 more bytes are needed"},
        // A full disk whose missing room nobody could tell says nothing of it.
        {"disk full, room unknown", InstallerState::diskFull(FailedType::download, 0), 1,
         "[download] [1 times] Not enough disk space"},
    };
    for (const auto& c : cases) {
        // The label is streamed so a failing row can be told apart from the others.
        EXPECT_EQ(engine::failureLogLine(c.failure, c.attemptsMade), c.line) << c.name;
    }
}
