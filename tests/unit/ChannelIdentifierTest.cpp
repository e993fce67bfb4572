#include "support/ChannelIdentifier.h"
#include "kit/ExtendedAttributes.h"
#include "support/PlistFixtures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

namespace {

std::filesystem::path makeBundle(const std::string& name) {
    auto bundle = testing_support::makeTemporaryFolder("channel") / name;
    std::filesystem::create_directories(bundle / "Contents");
    return bundle;
}

void setAttribute(const std::filesystem::path& bundle, const std::string& bytes) {
    ASSERT_TRUE(kit::writeExtendedAttribute(kit::Bytes(bytes.begin(), bytes.end()),
                                            support::channelAttributeName, bundle.string()));
}

std::string binaryPlist(const char* text) {
    return testing_support::binaryPlistOf(plist_new_string(text));
}

} // namespace

TEST(ChannelIdentifier, AttributeInAnyPropertyListFormWins) {
    const std::pair<std::string, std::string> cases[] = {
        {binaryPlist("8000012345"), "8000012345"},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"><string>9100077777</string></plist>",
         "9100077777"},
        {"9100012345", "9100012345"},
        {"\"50049\"", "50049"},
        // Taken as it is, whatever its form.
        {"12345", "12345"},
    };
    for (const auto& [bytes, expected] : cases) {
        const auto bundle = makeBundle("Tavo Installer 9111111111.app");
        setAttribute(bundle, bytes);
        EXPECT_EQ(support::channelIdentifierOfBundle(bundle), expected);
    }
}

TEST(ChannelIdentifier, WithoutAUsableAttributeTheBundleNameDecides) {
    const struct {
        const char* name;
        const char* attribute; // nullptr: none
        const char* expected;
    } cases[] = {
        {"Tavo Installer 9100012345.app", nullptr, "9100012345"},
        {"Tavo Installer.app", nullptr, "9100000000"},
        {"Tavo Installer 91000123456.app", nullptr, "9100000000"}, // eleven digits
        {"Tavo Installer 91000123456 8000012345.app", nullptr, "8000012345"},
        {"Tavo_Installer(9100012345).app", nullptr, "9100012345"},
        {"Tavo Installer 123.app", nullptr, "9100000000"},
        {"Tavo Installer 9100012345.app", "text with spaces", "9100012345"},
        {"Tavo Installer 9100012345.app", "", "9100012345"},
    };
    for (const auto& c : cases) {
        const auto bundle = makeBundle(c.name);
        if (c.attribute != nullptr) {
            setAttribute(bundle, c.attribute);
        }
        EXPECT_EQ(support::channelIdentifierOfBundle(bundle), c.expected) << c.name;
    }
}

TEST(ChannelIdentifier, IsReadAnewOnEveryCall) {
    const auto bundle = makeBundle("Tavo Installer.app");
    EXPECT_EQ(support::channelIdentifierOfBundle(bundle), "9100000000");
    setAttribute(bundle, "9100012345");
    EXPECT_EQ(support::channelIdentifierOfBundle(bundle), "9100012345");
}

TEST(ChannelIdentifier, ChinaChannels) {
    const std::pair<const char*, bool> cases[] = {
        {"8000012345", true},   {"9100000000", false}, {"50049", true},  {"50003", true},
        {"50055", true},        {"50056", false},      {"12345", false}, {"800001234", false},
        {"80000123456", false}, {"", false},
    };
    for (const auto& [identifier, china] : cases) {
        EXPECT_EQ(support::isChinaChannelIdentifier(identifier), china) << identifier;
    }
}

TEST(ChannelIdentifier, TheRunningProgramFallsBackToTheDefault) {
    // A test program lives in no bundle and carries no attribute.
    EXPECT_EQ(support::channelIdentifier(), "9100000000");
    EXPECT_FALSE(support::isChinaChannel());
}
