#include "engine/BundleLauncher.h"

#include "support/FileFixtures.h"
#include "support/LogCapture.h"
#include "support/MainQueue.h"
#include "support/TestFolders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

void writeInfo(const fs::path& bundle, const std::optional<std::string>& executable) {
    std::string dictionary = "<key>CFBundleIdentifier</key><string>com.oxmora.tavo.mac</string>";
    if (executable) {
        dictionary += "<key>CFBundleExecutable</key><string>" + *executable + "</string>";
    }
    writeFile(bundle / "Contents/Info.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
                  dictionary + "</dict></plist>\n");
}

TEST(BundleLauncherTest, startsTheExecutableTheBundleNames) {
    const auto root = testing_support::makeTemporaryFolder("launch");
    const auto bundle = root / "Tavo Copy.app";
    const auto marker = root / "started";
    // A name a shell would split in two: it must reach exec in one piece.
    const std::string name = "Tavo; echo split";
    writeInfo(bundle, name);
    const auto executable = bundle / "Contents/MacOS" / name;
    writeFile(executable, "#!/bin/sh\necho \"$0\" > '" + marker.string() + "'\n");
    fs::permissions(executable, fs::perms::owner_all);

    EXPECT_TRUE(engine::BundleLauncher().launch(bundle));

    // It runs on its own; the installer only waits here to see it.
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return readFile(marker).ends_with("\n"); },
                                                   std::chrono::seconds(10)));
    EXPECT_EQ(readFile(marker), executable.string() + "\n");
}

TEST(BundleLauncherTest, aBundleWithoutAStartableExecutableIsNotLaunched) {
    struct Case {
        const char* name;
        std::optional<std::string> executable;
        bool createFile;
        fs::perms permissions;
    };
    const Case cases[] = {
        {"no executable named", std::nullopt, false, fs::perms::owner_all},
        {"named executable missing", "Tavo", false, fs::perms::owner_all},
        {"executable lacks permission", "Tavo", true,
         fs::perms::owner_read | fs::perms::owner_write},
        {"name leads out of the bundle", "../../../Tavo", true, fs::perms::owner_all},
    };
    testing_support::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bundle = testing_support::makeTemporaryFolder("launch") / "Tavo.app";
        writeInfo(bundle, c.executable);
        if (c.createFile) {
            const auto executable = bundle / "Contents/MacOS" / *c.executable;
            writeFile(executable, "#!/bin/sh\n");
            fs::permissions(executable, c.permissions);
        }

        EXPECT_FALSE(engine::BundleLauncher().launch(bundle));

        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].symbol, "\U0001F6A8");
        EXPECT_EQ(lines[0].function, "launch");
        EXPECT_EQ(lines[0].message, "Failed to launch " + bundle.string());
    }
}

} // namespace
