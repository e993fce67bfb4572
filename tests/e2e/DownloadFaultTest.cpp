// Downloads that go wrong, end to end through tavo-install: a server of our own
// misbehaves as the primary download host in ways nginx will not, nginx is the
// healthy alternative host. Whatever happens, the right failures are shown, the
// retries find a way to a complete archive, and no application that fails its
// signature check is ever installed.

#include "e2e/support/TavoInstallRun.h"
#include "e2e/support/TestDistribution.h"
#include "engine/CodeSignature.h"
#include "support/TestFolders.h"
#include "support/TestHttpsServer.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using e2e::SampleArchive;
using e2e::TavoInstallRun;
using e2e::TestDistribution;
using testing_support::TestHttpsServer;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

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
    {"FileChangedUnderTheOldValidatorNeverInstalls",
     [](int n, const Archives& archives) {
         auto response = file(n == 0 ? archives.first : archives.second, "\"first\"");
         if (n == 0) {
             response.resetAfter = part(archives.first, 0.5);
         }
         // Then the tail of the second file after the head of the first.
         return response;
     },
     true, 1, 2, 0, true, "unarchive error: Failed to unarchive", std::nullopt},
    {"UntrustedCertificateMovesToTheAlternativeHost",
     [](int, const Archives& archives) { return file(archives.first); }, false, 3, 0, 1, false,
     "download error: SSL certificate problem", "1.0"},
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class DownloadFaultTest : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        root = testing_support::makeTemporaryFolder("faults");
        distribution = std::make_unique<TestDistribution>(root / "distribution");
        // Big enough that a cut in the middle leaves both halves sizeable.
        SampleArchive::Options options;
        options.payloadBytes = 256 * 1024;
        distribution->publish(distribution->makeSample(options));
        archives.first = readFile(distribution->archive());
        options.version = "2.0";
        options.seed = 2;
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

    fs::path root;
    std::unique_ptr<TestDistribution> distribution;
    Archives archives;
};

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
    EXPECT_EQ(count(result.out, "Failed to download Tavo; trying again in "),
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

} // namespace
