/*
 * Checks that reportableErrorMessage shortens an error message for reporting: the home folder
 * becomes ~ only where it is a whole path part, runs of line breaks and tabs become one space, and
 * the result is cut to 100 characters. Each case is traced by its name, and every result is also
 * held to 101 UTF-16 units.
 */
#include "engine/InstallErrorMessage.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>

using engine::reportableErrorMessage;

namespace {

TEST(InstallErrorMessageTest, namesNoUserAndStaysShort) {
    const std::string longTail(150, 'x');
    struct Case {
        const char* name;
        std::string message;
        std::string home;
        std::string expected;
    };
    // "Failed: " is 8 characters, so 92 x's reach 100; in the later case "~/" is 2, leaving 98,
    // which shows the cut counts the shortened text, not the original.
    const Case cases[] = {
        {"short and plain", "connection reset", "/home/ana", "connection reset"},
        {"home folder", "Could not write /home/ana/.local/share/x: disk full", "/home/ana",
         "Could not write ~/.local/share/x: disk full"},
        {"home folder twice, and at the end", "/home/ana/a to /home/ana", "/home/ana", "~/a to ~"},
        {"home folder written with a final slash", "in /home/ana/b", "/home/ana/", "in ~/b"},
        {"a longer name that starts like the home folder", "in /home/anabel/b", "/home/ana",
         "in /home/anabel/b"},
        {"the root as home changes nothing", "in /tmp/b", "/", "in /tmp/b"},
        {"no home", "in /home/ana/b", "", "in /home/ana/b"},
        {"lines made one", "Failed to unarchive:\nERROR: x\r\n\n\tNo space", "/home/ana",
         "Failed to unarchive: ERROR: x No space"},
        {"cut to 100 characters", "Failed: " + longTail, "/home/ana",
         "Failed: " + longTail.substr(0, 92)},
        {"cut after the home folder is shortened", "/home/ana/" + longTail, "/home/ana",
         "~/" + longTail.substr(0, 98)},
        // Ninety-nine letters, then a letter with a combining accent: it stays
        // whole, as one character.
        {"a character is never split", std::string(99, 'a') + "e\u0301" + "zz", "/home/ana",
         std::string(99, 'a') + "e\u0301"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reported = reportableErrorMessage(c.message, c.home);
        EXPECT_EQ(reported, c.expected);
        // The bound is 101, not 100, because the combining-accent case keeps 99 letters plus e and
        // U+0301: 101 UTF-16 units, yet one character.
        EXPECT_LE(QString::fromStdString(reported).size(), 101) << reported;
    }
}

TEST(InstallErrorMessageTest, multiByteTextIsCutByCharacters) {
    std::string message;
    for (int i = 0; i < 120; ++i) {
        message += "\u00e9"; // two bytes each
    }
    const auto reported = reportableErrorMessage(message, "/home/ana");
    // 120 two-byte é cut to 100 characters leaves 200 bytes, so the cut counts characters rather
    // than bytes and splits no byte sequence.
    EXPECT_EQ(reported.size(), 200u);
    EXPECT_EQ(QString::fromStdString(reported).size(), 100);
}

} // namespace
