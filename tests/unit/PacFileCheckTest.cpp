#include "kit/http/PacFileCheck.h"
#include "kit/http/DesktopPacSetting.h"
#include "kit/http/ProxyFailure.h"

#include "support/LoopbackPorts.h"
#include "support/TestFolders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;
using kit::PacFileCheck;
using kit::ProxyDesktop;

TEST(ProxyDesktop, IsTheOneWhoseSettingsLibproxyReads) {
    const struct {
        std::map<std::string, std::string> variables;
        ProxyDesktop desktop;
    } cases[] = {
        {{}, ProxyDesktop::none},
        {{{"DESKTOP_SESSION", "xfce"}, {"XDG_CURRENT_DESKTOP", "XFCE"}}, ProxyDesktop::none},
        {{{"DESKTOP_SESSION", "gnome"}}, ProxyDesktop::gnome},
        {{{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, ProxyDesktop::gnome},
        {{{"DESKTOP_SESSION", "cinnamon"}}, ProxyDesktop::gnome},
        {{{"GNOME_DESKTOP_SESSION_ID", "this-is-deprecated"}}, ProxyDesktop::gnome},
        {{{"KDE_FULL_SESSION", "true"}, {"XDG_CURRENT_DESKTOP", "KDE"}}, ProxyDesktop::kde},
        // KDE's own session wins over a GNOME name left in the environment.
        {{{"KDE_FULL_SESSION", "true"}, {"DESKTOP_SESSION", "gnome"}}, ProxyDesktop::kde},
    };
    for (const auto& [variables, desktop] : cases) {
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(kit::proxyDesktop(lookup), desktop) << testing::PrintToString(variables);
    }
}

TEST(KdePacSetting, IsTheScriptOfTheAutomaticConfigurationOnly) {
    const auto folder = testing_support::makeTemporaryFolder("kioslaverc");
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string> url;
    } cases[] = {
        {"automatic", "[Proxy Settings]\nProxyType=2\nProxy Config Script=http://wpad.test/p.pac\n",
         "http://wpad.test/p.pac"},
        {"manual", "[Proxy Settings]\nProxyType=1\nProxy Config Script=http://wpad.test/p.pac\n",
         std::nullopt},
        {"automatic without a script", "[Proxy Settings]\nProxyType=2\n", std::nullopt},
        {"an address with commas",
         "[Proxy Settings]\nProxyType=2\nProxy Config Script=http://wpad.test/p.pac?a=1,2,3\n",
         "http://wpad.test/p.pac?a=1,2,3"},
        {"no proxy section", "[Other]\nProxyType=2\n", std::nullopt},
    };
    int made = 0;
    for (const auto& [name, text, url] : cases) {
        const auto file = folder / ("kioslaverc" + std::to_string(++made));
        std::ofstream(file) << text;
        EXPECT_EQ(kit::kdePacUrl(file), url) << name;
    }
    EXPECT_EQ(kit::kdePacUrl(folder / "missing"), std::nullopt);
}

TEST(PacFileAddress, IsShownWithoutItsCredentials) {
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"http://ann:s3cret@wpad.test:8080/proxy.pac", "http://wpad.test:8080/proxy.pac"},
        {"http://ann@wpad.test/proxy.pac", "http://wpad.test/proxy.pac"},
        {"file:///etc/proxy.pac", "file:///etc/proxy.pac"},
        // Typed without a scheme, as a setting may be.
        {"ann:s3cret@wpad.test/proxy.pac", "wpad.test/proxy.pac"},
        // An "@" after the host is not a sign-in.
        {"http://wpad.test/proxy.pac?user=a@b", "http://wpad.test/proxy.pac?user=a@b"},
        {"http://a@b:pw@wpad.test/p.pac", "http://wpad.test/p.pac"},
    };
    for (const auto& [url, shown] : cases) {
        EXPECT_EQ(kit::withoutCredentials(url), shown) << url;
    }
}

TEST(PacFileReading, TellsWhyAFileCannotBeRead) {
    const auto folder = testing_support::makeTemporaryFolder("pac");
    std::ofstream(folder / "proxy.pac") << "function FindProxyForURL(u, h) { return \"DIRECT\"; }";
    std::ofstream(folder / "empty.pac");
    constexpr std::chrono::seconds timeout{5};
    const std::string dead = std::to_string(testing_support::freeLoopbackPort());
    const struct {
        std::string url;
        // A part of the reason; empty when the file can be read.
        std::string reason;
    } cases[] = {
        {"file://" + (folder / "proxy.pac").string(), ""},
        {"file://" + (folder / "missing.pac").string(), "No such file"},
        {"file://" + (folder / "empty.pac").string(), "empty"},
        {"http://127.0.0.1:" + dead + "/proxy.pac", "127.0.0.1"},
        {"ftp://wpad.test/proxy.pac", "neither file, http nor https"},
    };
    for (const auto& [url, reason] : cases) {
        const auto why = kit::readPacFile(url, timeout);
        if (reason.empty()) {
            EXPECT_EQ(why, std::nullopt) << url;
        } else {
            ASSERT_TRUE(why) << url;
            EXPECT_NE(why->find(reason), std::string::npos) << url << ": " << *why;
        }
    }
}

TEST(PacFileCheck, FailsWithTheFileTheDesktopNamesWhenItCannotBeRead) {
    std::vector<std::string> read;
    const auto reader = [&](const std::string& url) -> std::optional<std::string> {
        read.push_back(url);
        if (url.find("unreadable") != std::string::npos) {
            return "status 404";
        }
        return std::nullopt;
    };
    const auto desktopNames = [](std::optional<std::string> url) {
        return [url] {
            return url;
        };
    };

    EXPECT_EQ(PacFileCheck(desktopNames(std::nullopt), reader)(), std::nullopt);
    EXPECT_TRUE(read.empty()) << "nothing to read without a PAC setting";
    EXPECT_EQ(PacFileCheck(desktopNames("http://wpad.test/fine.pac"), reader)(), std::nullopt);

    const auto failure =
        PacFileCheck(desktopNames("http://ann:s3cret@wpad.test/unreadable.pac"), reader)();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, kit::ProxyFailure::Kind::pacUnreadable);
    EXPECT_FALSE(failure->needsSignIn());
    EXPECT_FALSE(failure->worthRetrying());
    EXPECT_EQ(failure->description(),
              "The PAC file at http://wpad.test/unreadable.pac could not be read (status 404)");
    // The file is fetched with its credentials; only what is shown drops them.
    EXPECT_EQ(read.back(), "http://ann:s3cret@wpad.test/unreadable.pac");
}
