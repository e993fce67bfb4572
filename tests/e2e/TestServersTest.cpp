// The stand-ins for the download servers behave as real ones where the
// installer relies on it: two servers of the same file (two ports of one
// nginx) give it two ETags, and each honours only its own in If-Range, while
// the file's Last-Modified is the same on both.

#include "e2e/support/RunProgram.h"
#include "e2e/support/TestDistribution.h"
#include "support/LoopbackPorts.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

using e2e::TestDistribution;

// The status line's code and the header fields of curl's answer to a GET.
struct Head {
    int status = 0;
    std::map<std::string, std::string> fields;
};

Head fetchHead(const TestDistribution& distribution, std::uint16_t port,
               const std::vector<std::string>& headers = {}) {
    std::vector<std::string> arguments{"-sS",
                                       "-o",
                                       "/dev/null",
                                       "-D",
                                       "-",
                                       "--cacert",
                                       distribution.authority().caFile().string()};
    for (const auto& header : headers) {
        arguments.insert(arguments.end(), {"-H", header});
    }
    arguments.push_back("https://127.0.0.1:" + std::to_string(port) +
                        TestDistribution::downloadPath);
    const auto result = e2e::runProgram("/usr/bin/curl", arguments);
    Head head;
    std::istringstream lines(result.out);
    std::string line;
    std::getline(lines, line);
    std::istringstream(line.substr(line.find(' ') + 1)) >> head.status;
    while (std::getline(lines, line)) {
        if (const auto colon = line.find(':'); colon != std::string::npos) {
            auto value = line.substr(colon + 2);
            if (value.ends_with('\r')) {
                value.pop_back();
            }
            auto name = line.substr(0, colon);
            for (auto& c : name) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            head.fields[name] = value;
        }
    }
    return head;
}

} // namespace

TEST(TestServers, TwoPortsAreTwoServersWithAnETagEachAndOneLastModified) {
    const auto root = testing_support::makeTemporaryFolder("test-servers");
    TestDistribution::Options options;
    options.ports = {testing_support::freeLoopbackPort(), testing_support::freeLoopbackPort()};
    TestDistribution distribution(root, options);
    distribution.publish(distribution.makeSample());
    const auto first = fetchHead(distribution, options.ports[0]);
    const auto second = fetchHead(distribution, options.ports[1]);
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(second.status, 200);
    ASSERT_TRUE(first.fields.contains("etag") && second.fields.contains("etag"));
    EXPECT_NE(first.fields.at("etag"), second.fields.at("etag"));
    EXPECT_EQ(first.fields.at("last-modified"), second.fields.at("last-modified"));

    const struct {
        const char* name;
        std::string validator;
        int status;
    } cases[] = {
        {"its own ETag", second.fields.at("etag"), 206},
        {"the other server's ETag", first.fields.at("etag"), 200},
        {"the file's Last-Modified", second.fields.at("last-modified"), 206},
    };
    for (const auto& [name, validator, status] : cases) {
        const auto head = fetchHead(distribution, options.ports[1],
                                    {"Range: bytes=100-", "If-Range: " + validator});
        EXPECT_EQ(head.status, status) << name;
    }
}
