// Archives that must never be installed, downloaded and unpacked end to end by
// tavo-install: each ends in a failed unpacking, with nothing written outside
// the working directory and nothing in either Applications folder. (The
// unpacking step and the signature check have their own finer tests; this is
// the whole way from the server to the exit status.)

#include "e2e/support/TavoInstallRun.h"
#include "e2e/support/TestDistribution.h"
#include "support/TestFolders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using e2e::SampleArchive;
using e2e::TavoInstallRun;
using e2e::TestDistribution;

namespace {

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::set<fs::path> everythingUnder(const fs::path& folder) {
    std::set<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        paths.insert(entry.path());
    }
    return paths;
}

struct HostileCase {
    const char* name;
    bool signedByTheMaker;
    // Changes the application after it was signed.
    std::function<void(const fs::path& app)> change;
    // Packs the sample at the destination.
    std::function<void(const SampleArchive&, const fs::path&)> pack;
    // Part of the error the unpacking reports; empty when it reports none.
    std::string report;
};

void pack7z(const SampleArchive& sample, const fs::path& destination) {
    sample.pack(destination);
}

const HostileCase hostileCases[] = {
    {"EntryClimbingOutWithDotDot", true,
     [](const fs::path& app) { writeFile(app / "Contents/escaped", "evil"); },
     [](const SampleArchive& sample, const fs::path& destination) {
         sample.packTarRenaming(destination, "Contents/escaped", "../../../../../escaped");
     },
     // The extractor drops the "..": the entry lands in the application, where
     // the signature check finds it.
     "unarchive error: Invalid code signature: "},
    {"AbsoluteSymbolicLink", true,
     [](const fs::path& app) { fs::create_symlink("/etc", app / "Contents/etc"); }, pack7z,
     "unarchive error: Failed to unarchive"},
    {"SymbolicLinkLeavingTheBundle", true,
     [](const fs::path& app) { fs::create_symlink("../../..", app / "Contents/up"); }, pack7z,
     "unarchive error: Failed to unarchive"},
    {"UnsignedApplication", false, {}, pack7z, "unarchive error: Invalid code signature: "},
    {"TamperedFile", true,
     [](const fs::path& app) {
         writeFile(app / "Contents/MacOS/Tavo", "#!/bin/sh\necho tampered > \"$HOME/tampered\"\n");
     },
     pack7z, "unarchive error: Invalid code signature: Contents/MacOS/Tavo"},
    {"SignedFileWrittenAgainWithOtherBytes",
     true,
     {},
     [](const SampleArchive& sample, const fs::path& destination) {
         // As long as the signed file, so that only its bytes tell them apart.
         std::ifstream in(sample.app() / "Contents/MacOS/Tavo", std::ios::binary);
         std::string bytes((std::istreambuf_iterator<char>(in)), {});
         bytes.replace(bytes.find("$0"), 2, "$1");
         sample.packTarWithSecondCopy(destination, "Tavo Installer/Tavo.app/Contents/MacOS/Tavo",
                                      bytes);
     },
     "unarchive error: Invalid code signature: Contents/MacOS/Tavo"},
    {"ExtraFile", true,
     [](const fs::path& app) { writeFile(app / "Contents/MacOS/helper", "#!/bin/sh\n"); }, pack7z,
     "unarchive error: Invalid code signature: "},
    {"ArchiveWithoutTheApplication", true,
     [](const fs::path& app) { fs::rename(app, app.parent_path() / "Other.app"); }, pack7z, ""},
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileArchiveTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileArchiveTest, failsTheUnpackingAndInstallsNothing) {
    const HostileCase& c = GetParam();
    const auto root = testing_support::makeTemporaryFolder("hostile");
    TestDistribution distribution(root / "distribution");
    const auto sample = distribution.makeSample({}, c.signedByTheMaker);
    if (c.change) {
        c.change(sample.app());
    }
    c.pack(sample, distribution.archive());
    const auto system = root / "Applications";
    fs::create_directories(system);
    TavoInstallRun run(root / "home");
    const auto before = everythingUnder(root);

    auto arguments = distribution.installArguments();
    arguments.insert(arguments.end(), {"--applications-dir", system.string()});
    const auto result = run.run(arguments);

    EXPECT_EQ(result.exitCode, 1) << result.transcript();
    EXPECT_TRUE(result.err.ends_with("tavo-install: Failed to unarchive\n")) << result.err;
    if (c.report.empty()) {
        EXPECT_EQ(result.err.find("error: "), std::string::npos) << result.err;
    } else {
        EXPECT_NE(result.err.find(c.report), std::string::npos) << result.err;
    }
    // Unpacking failures are not retried: one download.
    EXPECT_EQ(distribution.server().requests().size(), 1u);

    EXPECT_TRUE(fs::is_empty(system));
    EXPECT_FALSE(fs::exists(run.userApplications()));
    EXPECT_FALSE(fs::exists(run.launchMarker()));
    EXPECT_FALSE(fs::exists(run.home() / "tampered"));
    // Nothing new anywhere but the log in the working directory, and the folder
    // the application would have come in, emptied (the server's own folder
    // aside).
    std::set<fs::path> added;
    for (const auto& path : everythingUnder(root)) {
        if (!before.contains(path) && path.parent_path() != root / "distribution/nginx") {
            added.insert(path.lexically_relative(run.workingDirectory()));
        }
    }
    added.erase("Tavo Installer");
    EXPECT_EQ(added, (std::set<fs::path>{".", ".tavo.log"}));
    const auto unpacked = run.workingDirectory() / "Tavo Installer";
    EXPECT_TRUE(!fs::exists(unpacked) || fs::is_empty(unpacked));
}

INSTANTIATE_TEST_SUITE_P(Archives, HostileArchiveTest, testing::ValuesIn(hostileCases),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// The key given for tests replaces the build's; it can only make the check
// stricter, never switch it off.
TEST(HostileArchiveKeyTest, anEmptyOrForeignKeyAcceptsNoApplication) {
    const auto root = testing_support::makeTemporaryFolder("keys");
    TestDistribution distribution(root / "distribution");
    distribution.publish(distribution.makeSample());
    const auto foreign = e2e::SigningKey::make(root / "foreign");
    for (const std::string& key : {std::string(), foreign.publicKey, std::string("not base64")}) {
        SCOPED_TRACE("key \"" + key + "\"");
        const auto system = root / "Applications";
        fs::create_directories(system);
        TavoInstallRun run(root / ("home-" + std::to_string(key.size())));

        const auto result =
            run.run({"--download-url", distribution.url(), "--alternative-url", distribution.url(),
                     "--ca-file", distribution.authority().caFile().string(), "--public-key", key,
                     "--applications-dir", system.string()});

        EXPECT_EQ(result.exitCode, 1) << result.transcript();
        EXPECT_NE(result.err.find("unarchive error: Invalid code signature: "), std::string::npos)
            << result.err;
        EXPECT_TRUE(fs::is_empty(system));
        EXPECT_FALSE(fs::exists(run.userApplications()));
        EXPECT_FALSE(fs::exists(run.launchMarker()));
    }
}

} // namespace
