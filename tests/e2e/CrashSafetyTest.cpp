// tavo-install killed outright (SIGKILL, nothing of it runs any more) at random
// moments, before, during and after the download, then run again: every round
// has to end with an application that passes its signature check, whatever the
// killed run left in the working directory.

#include "e2e/support/TavoInstallRun.h"
#include "e2e/support/TestDistribution.h"
#include "engine/signature/CodeSignature.h"
#include "support/TestFolders.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using e2e::SampleArchive;
using e2e::TavoInstallRun;
using e2e::TestDistribution;

namespace {

// The last thing a killed run showed.
std::string whereItStopped(const std::string& out) {
    if (out.find("Installed") != std::string::npos) {
        return "after the installation";
    }
    if (out.find("Installing") != std::string::npos) {
        return "while installing";
    }
    const std::string downloading = "Downloading\u2026 ";
    const auto last = out.rfind(downloading);
    if (last == std::string::npos) {
        return "before the download began";
    }
    const auto from = last + downloading.size();
    return "downloading, past " + out.substr(from, out.find('%', from) - from + 1);
}

TEST(CrashSafetyTest, aRunAfterAKillAtAnyMomentInstallsAVerifiedApp) {
    const auto root = testing_support::makeTemporaryFolder("crash");
    // About half a second of download at this pace, then the unpacking.
    TestDistribution distribution(root / "distribution", 1024 * 1024);
    SampleArchive::Options options;
    options.payloadBytes = 512 * 1024;
    distribution.publish(distribution.makeSample(options));
    const auto applications = root / "Applications";
    auto arguments = distribution.installArguments();
    arguments.insert(arguments.end(), {"--applications-dir", applications.string(), "--no-launch"});
    // One home for every round: what a killed run leaves is what the next finds.
    TavoInstallRun run(root / "home");
    // Fixed, so a failing round can be run again as it was.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> moment(0, 800);

    for (int round = 1; round <= 12; ++round) {
        const int killAfter = moment(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(killAfter) + " ms");
        if (round % 2 == 0) {
            // A Ctrl-C first leaves resume data; the kill then comes while the
            // next run continues from it, so that record no longer describes
            // what is on disk.
            run.start(arguments);
            std::this_thread::sleep_for(std::chrono::milliseconds(moment(random) / 2));
            run.sendSignal(SIGINT);
            run.finish();
        }
        run.start(arguments);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfter));
        run.sendSignal(SIGKILL);
        const auto killed = run.finish();
        // Where the kill landed, for whoever reads the test's output.
        std::printf("round %d: killed after %d ms, %s\n", round, killAfter,
                    whereItStopped(killed.out).c_str());

        const auto result = run.run(arguments);

        ASSERT_EQ(result.exitCode, 0) << result.transcript();
        const auto installed = applications / "Tavo.app";
        const auto verified = engine::verifyCodeSignature(installed, distribution.key().publicKey);
        ASSERT_TRUE(verified.has_value()) << verified.error().message;
        for (const char* leftover :
             {"tavo-mac-full.dmg", "tavo-mac-full.dmg.partial", ".resumeData", ".unarchiving"}) {
            EXPECT_FALSE(fs::exists(run.workingDirectory() / leftover)) << leftover;
        }
        // Never a second copy beside the first, such as one a killed move left.
        for (const auto& entry : fs::directory_iterator(applications)) {
            EXPECT_EQ(entry.path().filename(), "Tavo.app");
        }
    }
}

} // namespace
