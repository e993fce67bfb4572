#include "kit/platform/ChildProcess.h"

#include "support/FileFixtures.h"
#include "support/TestFolders.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A program started to run on by itself (as the installed application is) is
// in a session of its own, so a Ctrl-C in our terminal never reaches it; it has
// none of our files but the standard streams; and once it ends it leaves no
// zombie behind while we run on.
TEST(ChildProcessTest, aDetachedProgramRunsInASessionOfItsOwnWithNoneOfOurFilesAndIsCollected) {
    const auto root = testing_support::makeTemporaryFolder("detached");
    const auto report = root / "report";
    // A descriptor of ours that is not closed on exec, at a number the shell
    // does not take for itself.
    constexpr int ourFile = 57;
    const int opened = ::open("/dev/null", O_RDONLY);
    ASSERT_EQ(::dup2(opened, ourFile), ourFile);
    ::close(opened);
    const auto program = root / "program";
    writeFile(program, "#!/bin/sh\n"
                       "set -- $(cut -d')' -f2 /proc/$$/stat)\n"
                       "if [ -e /proc/$$/fd/" +
                           std::to_string(ourFile) +
                           " ]; then inherited=yes; else inherited=no; fi\n"
                           "echo \"$$ $4 $inherited\" > '" +
                           report.string() + ".new'\nmv '" + report.string() + ".new' '" +
                           report.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);

    ASSERT_TRUE(kit::ChildProcess::startDetached(program, {}).has_value());
    ::close(ourFile);

    ASSERT_TRUE(waitFor([&] { return fs::exists(report); }));
    // Its process number, its session, whether it holds our file.
    std::istringstream fields(readFile(report));
    pid_t pid = 0;
    pid_t session = 0;
    std::string inherited;
    fields >> pid >> session >> inherited;
    EXPECT_EQ(session, pid);
    EXPECT_NE(session, ::getsid(0));
    EXPECT_EQ(inherited, "no");
    EXPECT_TRUE(waitFor([&] { return !fs::exists("/proc/" + std::to_string(pid)); }))
        << "still there (a zombie) after it ended";
}

TEST(ChildProcessTest, aProgramThatCannotBeStartedDetachedIsAFailure) {
    const auto root = testing_support::makeTemporaryFolder("detached");
    const auto notExecutable = root / "not-executable";
    writeFile(notExecutable, "#!/bin/sh\n");
    fs::permissions(notExecutable, fs::perms::owner_read);
    for (const auto& program : {root / "missing", notExecutable}) {
        SCOPED_TRACE(program.filename().string());
        EXPECT_FALSE(kit::ChildProcess::startDetached(program, {}).has_value());
    }
}

} // namespace
