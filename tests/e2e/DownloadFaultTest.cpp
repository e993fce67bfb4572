// Downloads that go wrong, end to end through tavo-install: a server of our own
// misbehaves as the primary download host in ways nginx will not, nginx is the
// healthy alternative host. Whatever happens, the right failures are shown, the
// retries find a way to a complete archive, and no application that fails its
// signature check is ever installed.

#include "e2e/support/TavoInstallRun.h"
#include "e2e/support/TestDistribution.h"
#include "engine/signature/CodeSignature.h"
#include "support/FileFixtures.h"
#include "support/Occurrences.h"
#include "support/SmallDisk.h"
#include "support/TestFolders.h"
#include "support/TestHttpsServer.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using e2e::SampleArchive;
using e2e::TavoInstallRun;
using e2e::TestDistribution;
using testing_support::occurrences;
using testing_support::readFile;
using testing_support::TestHttpsServer;

namespace {

// The archive the maker publishes, and a later one that replaces it.
struct Archives {
    std::string first;
    std::string second;
};

using Response = TestHttpsServer::Response;

Response file(const std::string& body, const char* etag = "\"first\"") {
    Response response;
    response.body = body;
    response.honourRange = true;
    if (etag) {
        response.headers.emplace_back("ETag", etag);
    }
    return response;
}

Response failing(int status) {
    Response response;
    response.status = status;
    response.body = "<html>" + std::to_string(status) + "</html>";
    return response;
}

struct FaultCase {
    const char* name;
    // The primary host's answer to its request number n (from 0).
    std::function<Response(int n, const Archives&)> primary;
    // Whether tavo-install trusts the primary host's certificate.
    bool trusted;

    // Download failures shown, each followed by an automatic retry.
    int failures;
    int primaryRequests;
    int alternativeRequests;
    // Whether the later requests to the primary host continue with a Range.
    bool resumed;
    // Part of an error the program reports.
    std::string report;
    // The version installed, or none when the installation must fail.
    std::optional<std::string> installedVersion;
};

std::size_t part(const std::string& body, double share) {
    return static_cast<std::size_t>(static_cast<double>(body.size()) * share);
}

const FaultCase faultCases[] = {
    {"ResetInTheBodyResumesOnThePrimaryHost",
     [](int, const Archives& archives) {
         auto response = file(archives.first);
         response.resetAfter = part(archives.first, 0.4);
         return response;
     },
     true, 2, 3, 0, true, "download error: ", "1.0"},
    {"ResetWithoutValidatorsStartsOverOnTheAlternativeHost",
     [](int, const Archives& archives) {
         auto response = file(archives.first, nullptr);
         response.resetAfter = part(archives.first, 0.4);
         return response;
     },
     true, 3, 3, 1, false, "download error: ", "1.0"},
    {"StallResumesOnThePrimaryHost",
     [](int, const Archives& archives) {
         auto response = file(archives.first);
         response.stallAfter = part(archives.first, 0.4);
         return response;
     },
     true, 2, 3, 0, true, "download error: No data arrived for 1 second", "1.0"},
    {"Status500MovesToTheAlternativeHost", [](int, const Archives&) { return failing(500); }, true,
     3, 3, 1, false, "download error: The server answered with status 500", "1.0"},
    {"Status503MovesToTheAlternativeHost", [](int, const Archives&) { return failing(503); }, true,
     3, 3, 1, false, "download error: The server answered with status 503", "1.0"},
    {"Status404MovesToTheAlternativeHost", [](int, const Archives&) { return failing(404); }, true,
     3, 3, 1, false, "download error: The server answered with status 404", "1.0"},
    {"BodyShorterThanItsLengthResumes",
     [](int n, const Archives& archives) {
         auto response = file(archives.first);
         if (n == 0) {
             response.headers.emplace_back("Content-Length", std::to_string(archives.first.size()));
             response.closeAfter = part(archives.first, 0.5);
         }
         return response;
     },
     true, 1, 2, 0, true, "download error: ", "1.0"},
    {"ServerIgnoringRangeSendsTheWholeFileAgain",
     [](int n, const Archives& archives) {
         auto response = file(archives.first);
         if (n == 0) {
             response.resetAfter = part(archives.first, 0.5);
         } else {
             response.honourRange = false;
         }
         return response;
     },
     true, 1, 2, 0, true, "download error: ", "1.0"},
    {"FileChangedBetweenAttemptsIsFetchedWhole",
     [](int n, const Archives& archives) {
         if (n == 0) {
             auto response = file(archives.first, "\"first\"");
             response.resetAfter = part(archives.first, 0.5);
             return response;
         }
         // If-Range names the first file: the server sends all of the second.
         return file(archives.second, "\"second\"");
     },
     true, 1, 2, 0, true, "download error: ", "2.0"},
    {"FileChangedUnderTheOldValidatorAndSizeNeverInstalls",
     [](int n, const Archives& archives) {
         // A server that keeps the validator across a change of the same size:
         // the splice cannot be told from a continuation, and only the
         // signature check stands between it and the user.
         std::string changed = archives.first;
         for (std::size_t i = part(changed, 0.3); i < changed.size(); ++i) {
             changed[i] = static_cast<char>(changed[i] ^ 0x5a);
         }
         auto response = file(n == 0 ? archives.first : changed, "\"first\"");
         if (n == 0) {
             response.resetAfter = part(archives.first, 0.5);
         }
         return response;
     },
     true, 1, 2, 0, true, "unarchive error: ", std::nullopt},
    {"ACompleteBodyWhoseTransferFailedIsNotFetchedAgain",
     [](int n, const Archives& archives) {
         auto response = file(archives.first);
         if (n == 0) {
             // All of the body, then the connection ends short of the length
             // the server announced: the next request's range starts past
             // the end, and the 416 answer's size is what is on disk.
             response.headers.emplace_back("Content-Length",
                                           std::to_string(archives.first.size() + 1000));
         }
         return response;
     },
     true, 1, 2, 0, true, "download error: ", "1.0"},
    {"Status503OnAResumeKeepsThePartial",
     [](int n, const Archives& archives) {
         if (n == 1) {
             return failing(503);
         }
         auto response = file(archives.first);
         if (n == 0) {
             response.resetAfter = part(archives.first, 0.5);
         }
         return response;
     },
     true, 2, 3, 0, true, "download error: The server answered with status 503", "1.0"},
    {"UntrustedCertificateMovesToTheAlternativeHost",
     [](int, const Archives& archives) { return file(archives.first); }, false, 3, 0, 1, false,
     "download error: The server's certificate could not be verified", "1.0"},
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class FaultFixture : public testing::Test {
protected:
    void SetUp() override {
        root = testing_support::makeTemporaryFolder("faults");
        distribution = std::make_unique<TestDistribution>(root / "distribution");
        SampleArchive::Options options;
        options.payloadBytes = payloadBytes;
        distribution->publish(distribution->makeSample(options));
        archives.first = readFile(distribution->archive());
        options.version = "2.0";
        options.seed = 2;
        // A later version is seldom the same size to the byte.
        options.payloadBytes += 4096;
        distribution->makeSample(options).pack(root / "second.dmg");
        archives.second = readFile(root / "second.dmg");
    }

    // The program's options: the primary host given, nginx as the alternative,
    // a stall noticed after a second.
    std::vector<std::string> arguments(const std::string& primaryURL, const fs::path& caFile,
                                       const std::string& alternativeURL) const {
        return {"--download-url",     primaryURL,
                "--alternative-url",  alternativeURL,
                "--ca-file",          caFile.string(),
                "--public-key",       distribution->key().publicKey,
                "--applications-dir", (root / "Applications").string(),
                "--stall-timeout",    "1",
                "--no-launch"};
    }

    // A CA file trusting nginx and, when asked, the primary host.
    fs::path trusting(const TestHttpsServer* primary) const {
        const auto file = root / "trusted.pem";
        std::ofstream out(file, std::ios::binary);
        out << readFile(distribution->authority().caFile());
        if (primary) {
            out << readFile(primary->caFile());
        }
        return file;
    }

    // Big enough that a cut in the middle leaves both halves sizeable.
    std::size_t payloadBytes = 256 * 1024;
    fs::path root;
    std::unique_ptr<TestDistribution> distribution;
    Archives archives;
};

class DownloadFaultTest : public FaultFixture, public testing::WithParamInterface<FaultCase> {};

TEST_P(DownloadFaultTest, endsWithTheRightStateAndNeverAnUnverifiedApp) {
    const FaultCase& c = GetParam();
    TestHttpsServer primary;
    auto served = std::make_shared<std::atomic<int>>(0);
    primary.setHandler([&c, served, archives = archives](const TestHttpsServer::Request&) {
        return c.primary((*served)++, archives);
    });
    TavoInstallRun run(root / "home");

    const auto result =
        run.run(arguments(primary.url(TestDistribution::downloadPath),
                          trusting(c.trusted ? &primary : nullptr), distribution->url()));

    EXPECT_EQ(result.exitCode, c.installedVersion ? 0 : 1) << result.transcript();
    EXPECT_EQ(occurrences(result.out, "Failed to download Tavo; trying again in "),
              static_cast<std::size_t>(c.failures))
        << result.out;
    EXPECT_NE(result.err.find(c.report), std::string::npos) << result.err;

    const auto primaryRequests = primary.requests();
    EXPECT_EQ(primaryRequests.size(), static_cast<std::size_t>(c.primaryRequests));
    for (std::size_t i = 1; i < primaryRequests.size(); ++i) {
        const auto range = primaryRequests[i].header("Range");
        EXPECT_EQ(range.has_value(), c.resumed) << "request " << i;
        if (range) {
            EXPECT_TRUE(range->starts_with("bytes=") && range->size() > 6 && (*range)[6] != '0')
                << *range;
        }
    }
    EXPECT_EQ(distribution->server().requests().size(),
              static_cast<std::size_t>(c.alternativeRequests));

    const auto installed = root / "Applications/Tavo.app";
    if (c.installedVersion) {
        const auto verified = engine::verifyCodeSignature(installed, distribution->key().publicKey);
        EXPECT_TRUE(verified.has_value()) << verified.error().message;
        EXPECT_EQ(readFile(installed / "Contents/Resources/version.txt"),
                  *c.installedVersion + "\n");
        EXPECT_FALSE(fs::exists(run.workingDirectory() / ".resumeData"));
    } else {
        EXPECT_FALSE(fs::exists(root / "Applications") && !fs::is_empty(root / "Applications"));
        EXPECT_FALSE(fs::exists(run.userApplications()));
        EXPECT_NE(result.err.find("tavo-install: Failed to unarchive\n"), std::string::npos)
            << result.err;
    }
    for (const char* leftover :
         {"tavo-mac-full.dmg", "tavo-mac-full.dmg.partial", ".unarchiving"}) {
        EXPECT_FALSE(fs::exists(run.workingDirectory() / leftover)) << leftover;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloadFaultTest, testing::ValuesIn(faultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

// When no host delivers, the program makes the window's five attempts: the
// primary host for the first three, the alternative for the next two, after
// waits of 0, 1, 2 and 3 seconds; then it gives up with the download's failure.
TEST(DownloadFailureTest, fiveFailedAttemptsEndTheRun) {
    const auto root = testing_support::makeTemporaryFolder("failures");
    TestDistribution distribution(root / "distribution");
    distribution.publish(distribution.makeSample());
    TestHttpsServer primary;
    primary.setHandler([](const TestHttpsServer::Request&) { return failing(503); });
    const auto caFile = root / "trusted.pem";
    std::ofstream(caFile) << readFile(distribution.authority().caFile())
                          << readFile(primary.caFile());
    TavoInstallRun run(root / "home");

    const auto result =
        run.run({"--download-url", primary.url(TestDistribution::downloadPath), "--alternative-url",
                 distribution.server().url("/nothing/here.dmg"), "--ca-file", caFile.string(),
                 "--public-key", distribution.key().publicKey, "--applications-dir",
                 (root / "Applications").string(), "--no-launch"});

    EXPECT_EQ(result.exitCode, 1) << result.transcript();
    std::string schedule;
    for (int retry = 1; retry <= 4; ++retry) {
        schedule += "Failed to download Tavo; trying again in " + std::to_string(retry - 1) +
                    " s (retry " + std::to_string(retry) + " of 4)\n";
    }
    std::string shown;
    for (std::size_t at = 0, end; (end = result.out.find('\n', at)) != std::string::npos;
         at = end + 1) {
        const auto line = result.out.substr(at, end - at + 1);
        if (line.starts_with("Failed")) {
            shown += line;
        }
    }
    EXPECT_EQ(shown, schedule);
    EXPECT_TRUE(result.err.ends_with("tavo-install: Failed to download Tavo\n")) << result.err;
    EXPECT_EQ(primary.requests().size(), 3u);
    const auto alternative = distribution.server().requests();
    ASSERT_EQ(alternative.size(), 2u);
    EXPECT_EQ(alternative[0].status, 404);
    EXPECT_FALSE(fs::exists(root / "Applications"));
    EXPECT_FALSE(fs::exists(run.userApplications()));
}

// The bytes a partial download has are worth keeping: through a primary host
// that dies, a proxy that splices versions and a disk that fills up.
class KeptBytesTest : public FaultFixture {
protected:
    void SetUp() override {
        // Several megabytes, so that "at most a megabyte again" means something.
        payloadBytes = 4 << 20;
        FaultFixture::SetUp();
    }

    // The primary host's own entity tag for the archive: two servers of the
    // same file almost never share one (nginx makes its own from the file's
    // modification time and size).
    static constexpr const char* primaryEtag = "\"primary-7f3a\"";

    static std::uint64_t rangeStart(const std::string& range) {
        EXPECT_TRUE(range.starts_with("bytes=")) << range;
        return range.starts_with("bytes=") ? std::stoull(range.substr(6)) : 0;
    }
};

TEST_F(KeptBytesTest, aDeadPrimaryHandsThePartialToTheAlternativeHost) {
    // The primary host sends most of the archive, then goes away for good: the
    // attempts that ask it are refused, and the one that asks the alternative
    // host continues the same file there, although the two hosts give it
    // different ETags.
    const std::size_t sent = part(archives.first, 0.6);
    auto primary = std::make_unique<TestHttpsServer>();
    primary->setHandler([&](const TestHttpsServer::Request&) {
        auto response = file(archives.first, primaryEtag);
        response.stallAfter = sent;
        return response;
    });
    TavoInstallRun run(root / "home");
    auto options = arguments(primary->url(TestDistribution::downloadPath), trusting(primary.get()),
                             distribution->url());
    options[std::size(options) - 2] = "60"; // the stall timeout: the host's end ends it
    run.start(options);

    // Once what was sent is on disk (all but the last write buffer), the host dies.
    const auto partial = run.workingDirectory() / "tavo-mac-full.dmg.partial";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code error;
    while (fs::file_size(partial, error) + (512 << 10) < sent &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    primary.reset();
    const auto result = run.finish();

    EXPECT_EQ(result.exitCode, 0) << result.transcript();
    EXPECT_EQ(occurrences(result.out, "Failed to download Tavo; trying again in "), 3u)
        << result.out;
    const auto alternative = distribution->server().requests();
    ASSERT_EQ(alternative.size(), 1u);
    EXPECT_EQ(alternative[0].status, 206);
    const std::uint64_t missing = archives.first.size() - rangeStart(alternative[0].range);
    EXPECT_LE(alternative[0].bodyBytes, archives.first.size() - sent + (1 << 20))
        << "fetched again from the alternative host: " << alternative[0].bodyBytes;
    EXPECT_EQ(alternative[0].bodyBytes, missing);
    EXPECT_EQ(readFile(root / "Applications/Tavo.app/Contents/Resources/version.txt"), "1.0\n");
}

TEST_F(KeptBytesTest, anArchiveJoinedFromTwoServersThatDifferIsFetchedAgainWhole) {
    // The primary host's archive is as large as the alternative's but not the
    // same bytes. It sends most of it and dies; the alternative continues the
    // file by size alone, which joins two different archives. The joined one
    // fails its checks, and the archive comes once more from the first byte,
    // from the alternative alone, before any failure is shown.
    std::string other = archives.first;
    for (std::size_t at = 4096; at < other.size() / 2; at += 64 * 1024) {
        other[at] = static_cast<char>(~other[at]);
    }
    const std::size_t sent = part(other, 0.6);
    auto primary = std::make_unique<TestHttpsServer>();
    primary->setHandler([&](const TestHttpsServer::Request&) {
        auto response = file(other, primaryEtag);
        response.stallAfter = sent;
        return response;
    });
    TavoInstallRun run(root / "home");
    auto options = arguments(primary->url(TestDistribution::downloadPath), trusting(primary.get()),
                             distribution->url());
    options[std::size(options) - 2] = "60";
    run.start(options);
    const auto partial = run.workingDirectory() / "tavo-mac-full.dmg.partial";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code error;
    while (fs::file_size(partial, error) + (512 << 10) < sent &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    primary.reset();
    const auto result = run.finish();

    EXPECT_EQ(result.exitCode, 0) << result.transcript() << run.log();
    EXPECT_EQ(occurrences(result.out, "Failed to download Tavo; trying again in "), 3u)
        << result.out;
    EXPECT_EQ(result.err.find("unarchive"), std::string::npos) << result.err;
    const auto alternative = distribution->server().requests();
    ASSERT_EQ(alternative.size(), 2u);
    EXPECT_EQ(alternative[0].status, 206);
    EXPECT_FALSE(alternative[0].range.empty());
    EXPECT_EQ(alternative[1].status, 200);
    EXPECT_EQ(alternative[1].range, "");
    EXPECT_EQ(alternative[1].bodyBytes, archives.first.size());
    EXPECT_EQ(readFile(root / "Applications/Tavo.app/Contents/Resources/version.txt"), "1.0\n");
    EXPECT_FALSE(fs::exists(run.workingDirectory() / ".resumeData"));
}

TEST_F(KeptBytesTest, aPartOfAnotherVersionIsNeverAppended) {
    // A proxy that ignores If-Range answers the resume with a part of the new
    // version, under its own validator or (a server that keeps validators
    // across versions) under the old one but with the new size. The file
    // starts over from its first byte instead of splicing two versions,
    // within the same attempt.
    const std::size_t cut = part(archives.first, 0.5);
    ASSERT_NE(archives.first.size(), archives.second.size());
    for (const char* etag : {"\"second\"", "\"first\""}) {
        SCOPED_TRACE(etag);
        TestHttpsServer primary;
        std::atomic<int> served = 0;
        primary.setHandler([&](const TestHttpsServer::Request& request) {
            const int n = served++;
            if (n == 0) {
                auto response = file(archives.first);
                response.resetAfter = cut;
                return response;
            }
            if (n == 1) {
                // From where the client asked.
                const std::size_t from = std::stoull(request.header("Range").value().substr(6));
                Response spliced;
                spliced.status = 206;
                spliced.headers = {
                    {"ETag", etag},
                    {"Content-Range", "bytes " + std::to_string(from) + "-" +
                                          std::to_string(archives.second.size() - 1) + "/" +
                                          std::to_string(archives.second.size())}};
                spliced.body = archives.second.substr(from);
                return spliced;
            }
            return file(archives.second, "\"second\"");
        });
        TavoInstallRun run(root / "home" / etag);

        const auto result = run.run(arguments(primary.url(TestDistribution::downloadPath),
                                              trusting(&primary), distribution->url()));

        EXPECT_EQ(result.exitCode, 0) << result.transcript() << run.log();
        EXPECT_EQ(occurrences(result.out, "Failed to download Tavo; trying again in "), 1u)
            << result.out;
        const auto requests = primary.requests();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_TRUE(requests[1].header("Range").has_value());
        EXPECT_FALSE(requests[2].header("Range").has_value()) << "the spliced part was continued";
        EXPECT_EQ(readFile(root / "Applications/Tavo.app/Contents/Resources/version.txt"), "2.0\n");
        fs::remove_all(root / "Applications");
    }
}

TEST_F(KeptBytesTest, aDiskWithoutRoomForTheArchiveSaysSoBeforeItsBodyIsWritten) {
    const std::uint64_t archiveSize = archives.first.size();
    testing_support::SmallDisk disk(root / "home", archiveSize / 2);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.problem();
    }
    const auto options = [&] {
        auto given = distribution->installArguments();
        given.insert(given.end(),
                     {"--applications-dir", (root / "Applications").string(), "--no-launch"});
        return given;
    }();

    {
        // The archive's room is reserved as its size is known: the disk is
        // found full at the start, not when it has filled up.
        TavoInstallRun run(root / "home");
        const auto result = run.run(options);
        EXPECT_EQ(result.exitCode, 3) << result.transcript();
        EXPECT_NE(result.err.find("Not enough disk space"), std::string::npos) << result.err;
        EXPECT_EQ(occurrences(result.out, "trying again"), 0u) << "a full disk was retried";
        EXPECT_EQ(distribution->server().requests().size(), 1u);
        EXPECT_FALSE(fs::exists(run.workingDirectory() / "tavo-mac-full.dmg.partial"));
        EXPECT_FALSE(fs::exists(run.workingDirectory() / ".resumeData"));
    }

    // With room made, the next run fetches the archive in one go.
    ASSERT_TRUE(disk.resize(archiveSize * 6)) << std::strerror(errno);
    TavoInstallRun run(root / "home");
    const auto result = run.run(options);
    EXPECT_EQ(result.exitCode, 0) << result.transcript();
    const auto requests = distribution->server().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].status, 200) << run.log();
    EXPECT_EQ(requests[1].bodyBytes, archiveSize);
    EXPECT_EQ(readFile(root / "Applications/Tavo.app/Contents/Resources/version.txt"), "1.0\n");
}

} // namespace
