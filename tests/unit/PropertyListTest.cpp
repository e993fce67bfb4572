#include "kit/PropertyList.h"
#include "support/PlistFixtures.h"
#include "support/TestFolders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <plist/plist.h>

using testing_support::binaryPlistOf;
using testing_support::xmlPlistOf;

TEST(PropertyListText, DecodesEveryEncodingOfASingleText) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {binaryPlistOf(plist_new_string("9100012345")), "9100012345"},
        {xmlPlistOf(plist_new_string("8000012345")), "8000012345"},
        {xmlPlistOf(plist_new_string("a \"quoted\" <text>")), "a \"quoted\" <text>"},
        {"9100012345", "9100012345"},
        {"  50049\n", "50049"},
        {"\"9100012345\"", "9100012345"},
        {"\"with space and \\\"escape\\\"\"", "with space and \"escape\""},
        {"\"<not xml>\"", "<not xml>"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(kit::decodePropertyListText(bytes), expected) << bytes;
    }
}

TEST(PropertyListText, RejectsWhatIsNotASingleText) {
    const std::string cases[] = {
        "",
        "text with spaces",
        "\"unterminated",
        "\"early\" quote\"",
        "<plist><dict/></plist>",
        xmlPlistOf(plist_new_uint(42)),
        binaryPlistOf(plist_new_bool(1)),
        std::string("bplist00\x01\x02garbage", 18),
        std::string("91000\0"
                    "12345",
                    11),
    };
    for (const auto& bytes : cases) {
        EXPECT_EQ(kit::decodePropertyListText(bytes), std::nullopt) << bytes;
    }
}

// Found by the PropertyListText fuzz target: a binary property list may hold a
// text with a NUL in it (written as UTF-16), on which libplist's copying getter
// aborted the process.
TEST(PropertyListText, RefusesATextWithANulCharacter) {
    const auto withNul = [](plist_t node) {
        std::string bytes = binaryPlistOf(node);
        const std::string marker("\0N\0U\0L\0-\0H\0E\0R\0E", 16);
        bytes[bytes.find(marker) + 5] = '\0'; // the L
        return bytes;
    };
    // Not only ASCII, so the text is written as UTF-16.
    EXPECT_EQ(kit::decodePropertyListText(withNul(plist_new_string("9100 é NUL-HERE"))),
              std::nullopt);

    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string("com.example.app"));
    plist_dict_set_item(dict, "CFBundleVersion", plist_new_string("é NUL-HERE"));
    const auto folder = testing_support::makeTemporaryFolder("plist");
    std::ofstream(folder / "nul.plist", std::ios::binary) << withNul(dict);
    const std::map<std::string, std::string> expected = {{"CFBundleIdentifier", "com.example.app"}};
    EXPECT_EQ(kit::readPropertyListTexts((folder / "nul.plist").string()), expected);
}

TEST(PropertyListTexts, ReadsTheTextValuesOfADictionary) {
    const auto folder = testing_support::makeTemporaryFolder("plist");
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string("com.example.app"));
    plist_dict_set_item(dict, "CFBundleVersion", plist_new_string("42"));
    plist_dict_set_item(dict, "Count", plist_new_uint(3));
    const std::pair<std::string, std::string> files[] = {
        {"binary.plist", binaryPlistOf(plist_copy(dict))},
        {"xml.plist", xmlPlistOf(plist_copy(dict))},
    };
    plist_free(dict);
    for (const auto& [name, bytes] : files) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        const auto texts = kit::readPropertyListTexts((folder / name).string());
        const std::map<std::string, std::string> expected = {
            {"CFBundleIdentifier", "com.example.app"}, {"CFBundleVersion", "42"}};
        EXPECT_EQ(texts, expected) << name;
    }
    EXPECT_TRUE(kit::readPropertyListTexts((folder / "missing.plist").string()).empty());
    std::ofstream(folder / "text.plist") << "\"just a text\"";
    EXPECT_TRUE(kit::readPropertyListTexts((folder / "text.plist").string()).empty());
}
