#include "kit/http/UrlOrigin.h"

#include <gtest/gtest.h>

TEST(UrlOrigin, NamesTheServerOfAnAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://primary.test/tavo/basic/mac/apple/tavo-mac-full.dmg", "https://primary.test"},
        {"https://Primary.TEST:8443/a?b#c", "https://primary.test:8443"},
        {"HTTPS://primary.test:443/a", "https://primary.test"},
        {"http://127.0.0.1:80/a", "http://127.0.0.1"},
        {"https://ana:secret@primary.test/a", "https://primary.test"},
        {"https://[::1]:18443/a", "https://[::1]:18443"},
        {"https://primary.test?x", "https://primary.test"},
        {"primary.test/a", ""},
        {"https:///a", ""},
        {"", ""},
    };
    for (const auto& [url, origin] : cases) {
        EXPECT_EQ(kit::originOf(url), origin) << url;
    }
}
