#include "kit/http/ProxyChoice.h"
#include "kit/http/Libproxy.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include "support/TestFolders.h"

using kit::ProxyAddress;
using kit::ProxyChoice;
using kit::ProxyRoute;

namespace {

ProxyAddress proxy(std::string_view text) {
    return *ProxyAddress::parse(text).value();
}

// The process's proxy variables and desktop markers, set for one test and
// restored after it, so that libproxy reads only what the test gives it.
class ProxyEnvironment : public testing::Test {
protected:
    static constexpr const char* names[] = {
        "http_proxy",       "https_proxy",
        "HTTP_PROXY",       "HTTPS_PROXY",
        "all_proxy",        "ALL_PROXY",
        "no_proxy",         "NO_PROXY",
        "DESKTOP_SESSION",  "GNOME_DESKTOP_SESSION_ID",
        "KDE_FULL_SESSION",
    };

    void SetUp() override {
        for (const char* name : names) {
            if (const char* value = std::getenv(name)) {
                saved_.emplace_back(name, value);
            }
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const char* name : names) {
            unsetenv(name);
        }
        for (const auto& [name, value] : saved_) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }

    static std::optional<ProxyRoute> resolve(const std::string& url) {
        return kit::askLibproxy(url);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

} // namespace

using Libproxy = ProxyEnvironment;

TEST_F(Libproxy, FollowsTheProxyVariablesAndTheirExceptions) {
    setenv("https_proxy", "http://ann:s3cret@127.0.0.1:3128", 1);
    setenv("no_proxy", "direct.test", 1);
    EXPECT_EQ(resolve("https://files.test/a.7z"),
              ProxyRoute{proxy("http://ann:s3cret@127.0.0.1:3128")});
    // Leaves it to curl, which reads no_proxy the same way (and all_proxy too).
    EXPECT_EQ(resolve("https://direct.test/a.7z"), std::nullopt);

    setenv("https_proxy", "socks://127.0.0.1:1080", 1);
    EXPECT_EQ(resolve("https://files.test/a.7z"), ProxyRoute{proxy("socks5://127.0.0.1:1080")});
}

TEST_F(Libproxy, RunsAPacFileAndKeepsTheOrderOfItsAnswer) {
    const auto folder = testing_support::makeTemporaryFolder("pac");
    const auto pac = folder / "proxy.pac";
    std::ofstream(pac) << "function FindProxyForURL(url, host) {\n"
                          "  if (host == \"files.test\")\n"
                          "    return \"PROXY 127.0.0.1:3128; SOCKS5 127.0.0.1:1080; DIRECT\";\n"
                          "  return \"DIRECT\";\n"
                          "}\n";
    setenv("http_proxy", ("pac+file://" + pac.string()).c_str(), 1);
    EXPECT_EQ(resolve("https://files.test/a.7z"),
              (ProxyRoute{proxy("http://127.0.0.1:3128"), proxy("socks5://127.0.0.1:1080"),
                          std::nullopt}));
    EXPECT_EQ(resolve("https://other.test/a.7z"), std::nullopt);
}

TEST(LibproxyAnswers, LeaveOutWhatIsNoProxyAndRepeatsNothing) {
    EXPECT_EQ(kit::routeFromAnswers(
                  {"pac+http://wpad/wpad.dat", "http://a:1", "bogus", "http://a:1", "direct://"}),
              (ProxyRoute{proxy("http://a:1"), std::nullopt}));
    EXPECT_EQ(kit::routeFromAnswers({"pac+file:///missing.pac"}), ProxyRoute{});
}

TEST(ProxyChoice, AsksTheResolverOncePerHostEvenFromSeveralThreads) {
    std::atomic<int> asked = 0;
    ProxyChoice choice([&](const std::string& url) -> std::optional<ProxyRoute> {
        ++asked;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (url.find("direct.test") != std::string::npos) {
            return std::nullopt;
        }
        return ProxyRoute{proxy("http://127.0.0.1:3128")};
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] { choice.routeFor("https://files.test/a.7z"); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(choice.routeFor("https://files.test:443/other"),
              ProxyRoute{proxy("http://127.0.0.1:3128")});
    EXPECT_EQ(asked, 1);
    // Another port is another host; no answer is remembered too.
    choice.routeFor("https://files.test:8443/a.7z");
    EXPECT_EQ(choice.routeFor("https://direct.test/"), std::nullopt);
    EXPECT_EQ(choice.routeFor("https://direct.test/x"), std::nullopt);
    EXPECT_EQ(asked, 3);
}

TEST(ProxyChoice, AFixedProxyWinsOverTheSystemsAnswer) {
    ProxyChoice choice([](const std::string&) { return ProxyRoute{std::nullopt}; });
    choice.setFixedProxy(proxy("socks5h://127.0.0.1:1080"));
    EXPECT_EQ(choice.routeFor("https://files.test/"),
              ProxyRoute{proxy("socks5h://127.0.0.1:1080")});
}

TEST(ProxyChoice, ASignInWinsOverTheAddressesCredentialsWhichWinOverTheDefault) {
    ProxyChoice choice(nullptr);
    const auto plain = proxy("http://127.0.0.1:3128");
    const auto withUser = proxy("http://ann:old@127.0.0.1:3128");
    const auto other = proxy("http://127.0.0.1:3129");
    EXPECT_EQ(choice.credentialsFor(plain), std::nullopt);

    choice.setDefaultCredentials({"bob", "default"});
    EXPECT_EQ(choice.credentialsFor(plain)->password, "default");
    EXPECT_EQ(choice.credentialsFor(withUser)->password, "old");

    choice.remember("127.0.0.1:3128", {"ann", "new"});
    EXPECT_EQ(choice.credentialsFor(withUser)->password, "new");
    EXPECT_EQ(choice.credentialsFor(plain)->user, "ann");
    EXPECT_EQ(choice.credentialsFor(other)->password, "default");
}

TEST(ProxyChoice, LogsWhichWayCarriedEachHostOnceAndWithoutCredentials) {
    ProxyChoice choice(
        [](const std::string&) { return ProxyRoute{proxy("http://ann:s3cret@127.0.0.1:3128")}; });
    std::vector<std::string> lines;
    choice.setLog([&](const std::string& line) { lines.push_back(line); });
    const auto route = choice.routeFor("https://files.test/a.7z");
    choice.noteCarried("https://files.test/a.7z", route->front());
    choice.noteCarried("https://files.test/b.7z", route->front());
    choice.noteCarried("https://files.test/b.7z", std::nullopt);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("through the proxy http://127.0.0.1:3128"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("through no proxy"), std::string::npos) << lines[2];
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
    }
}

// When the system's settings send a request straight to its server, the check
// of what they meant (a PAC file that cannot be read) runs once for the run,
// is logged once, and stops only the requests that would have gone direct.
TEST(ProxyChoice, AFailedDirectCheckStopsOnlyTheRequestsThatWouldGoDirect) {
    int checks = 0;
    const kit::ProxyFailure unreadable{kit::ProxyFailure::Kind::pacUnreadable,
                                       "http://wpad.test/proxy.pac", "", 0, "status 404"};
    ProxyChoice choice(
        [](const std::string& url) -> std::optional<ProxyRoute> {
            if (url.find("proxied.test") != std::string::npos) {
                return ProxyRoute{proxy("http://127.0.0.1:3128")};
            }
            return std::nullopt;
        },
        [&]() -> std::optional<kit::ProxyFailure> {
            ++checks;
            return unreadable;
        });
    std::vector<std::string> lines;
    choice.setLog([&](const std::string& line) { lines.push_back(line); });

    EXPECT_EQ(choice.failureFor("https://files.test/a.7z"), std::nullopt) << "not yet resolved";
    EXPECT_EQ(choice.routeFor("https://proxied.test/a.7z"),
              ProxyRoute{proxy("http://127.0.0.1:3128")});
    EXPECT_EQ(checks, 0) << "a route the settings chose needs no check";
    EXPECT_EQ(choice.failureFor("https://proxied.test/a.7z"), std::nullopt);

    EXPECT_EQ(choice.routeFor("https://files.test/a.7z"), std::nullopt);
    EXPECT_EQ(choice.routeFor("https://other.test/b.7z"), std::nullopt);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(choice.failureFor("https://files.test/a.7z"), unreadable);
    EXPECT_EQ(choice.failureFor("https://other.test/b.7z"), unreadable);
    EXPECT_EQ(choice.failureFor("https://proxied.test/a.7z"), std::nullopt);
    const auto said = std::ranges::count_if(lines, [](const std::string& line) {
        return line.find("The PAC file at http://wpad.test/proxy.pac could not be read") !=
               std::string::npos;
    });
    EXPECT_EQ(said, 1) << testing::PrintToString(lines);

    // tavo-install's --proxy: the system's settings are not asked at all.
    choice.setFixedProxy(std::nullopt);
    EXPECT_EQ(choice.failureFor("https://files.test/a.7z"), std::nullopt);
}

TEST(ProxyChoice, APassedDirectCheckLeavesDirectRequestsAlone) {
    int checks = 0;
    ProxyChoice choice([](const std::string&) { return std::nullopt; },
                       [&]() -> std::optional<kit::ProxyFailure> {
                           ++checks;
                           return std::nullopt;
                       });
    EXPECT_EQ(choice.routeFor("https://files.test/a.7z"), std::nullopt);
    EXPECT_EQ(choice.routeFor("https://other.test/a.7z"), std::nullopt);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(choice.failureFor("https://files.test/a.7z"), std::nullopt);
}
