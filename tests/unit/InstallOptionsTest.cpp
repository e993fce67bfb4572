/*
 * Checks InstallOptions::parse, which turns installer command-line arguments into options or one
 * error text. Without arguments launching stays on and every other setting is left unset, so the
 * build's own values apply; each option, once given, fills one field; and each unusable argument
 * yields one exact message. The parse wrapper lets each case pass its arguments as a braced list.
 */
#include "cli/InstallOptions.h"

#include <gtest/gtest.h>
#include <vector>

using cli::InstallOptions;

namespace {

std::expected<InstallOptions, std::string> parse(std::vector<const char*> arguments) {
    return InstallOptions::parse(arguments);
}

TEST(InstallOptionsTest, withoutOptionsEverythingComesFromTheBuild) {
    const auto options = parse({});
    ASSERT_TRUE(options.has_value());
    EXPECT_TRUE(options->launch);
    // Each of these fields tests false while no argument has set it.
    EXPECT_FALSE(options->applicationsDirectory || options->extractor || options->downloadURL ||
                 options->alternativeDownloadURL || options->caFile || options->publicKey ||
                 options->stallTimeout || options->timingsFile || options->connections);
}

TEST(InstallOptionsTest, takesEveryOption) {
    // --public-key gets an empty value here, which parse keeps, while an empty --applications-dir
    // is refused in the next test.
    const auto options =
        parse({"--applications-dir", "/opt/apps", "--no-launch", "--extractor", "/usr/bin/7zz",
               "--download-url", "https://127.0.0.1:8443/a.dmg", "--alternative-url",
               "https://localhost:8444/a.dmg", "--ca-file", "ca.pem", "--public-key", "",
               "--stall-timeout", "1.5", "--timings", "t.json", "--connections", "1"});
    ASSERT_TRUE(options.has_value()) << options.error();
    EXPECT_FALSE(options->launch);
    EXPECT_EQ(options->applicationsDirectory, "/opt/apps");
    EXPECT_EQ(options->extractor, "/usr/bin/7zz");
    EXPECT_EQ(options->downloadURL, "https://127.0.0.1:8443/a.dmg");
    EXPECT_EQ(options->alternativeDownloadURL, "https://localhost:8444/a.dmg");
    EXPECT_EQ(options->caFile, "ca.pem");
    // An empty key is kept as given: it accepts no application at all.
    EXPECT_EQ(options->publicKey, "");
    // --stall-timeout takes seconds with a fraction: 1.5 becomes 1500 milliseconds.
    EXPECT_EQ(options->stallTimeout, std::chrono::milliseconds(1500));
    EXPECT_EQ(options->timingsFile, "t.json");
    EXPECT_EQ(options->connections, 1);
}

TEST(InstallOptionsTest, refusesWhatItCannotUse) {
    const struct {
        std::vector<const char*> arguments;
        const char* error;
    } cases[] = {
        {{"--download-url", "http://127.0.0.1/a.dmg"}, "--download-url needs an https:// address"},
        {{"--alternative-url", "https://"}, "--alternative-url needs an https:// address"},
        {{"--download-url"}, "--download-url needs a value"},
        {{"--public-key"}, "--public-key needs a value"},
        {{"--applications-dir", ""}, "--applications-dir needs a value"},
        {{"--stall-timeout", "0"}, "--stall-timeout needs a number of seconds above 0"},
        {{"--stall-timeout", "soon"}, "--stall-timeout needs a number of seconds above 0"},
        {{"--ca-file", "a.pem", "--ca-file", "b.pem"}, "--ca-file is given twice"},
        {{"--connections", "0"}, "--connections needs a number from 1 to 8"},
        {{"--connections", "9"}, "--connections needs a number from 1 to 8"},
        {{"--connections", "4x"}, "--connections needs a number from 1 to 8"},
        {{"--skip-verification"}, "unknown option --skip-verification"},
        {{"Tavo.app"}, "unexpected argument Tavo.app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const auto options = parse(c.arguments);
        // ASSERT_FALSE ends the whole test, so options.error() is never read from a successful
        // result.
        ASSERT_FALSE(options.has_value());
        EXPECT_EQ(options.error(), c.error);
    }
}

} // namespace
