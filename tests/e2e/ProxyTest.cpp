// tavo-install behind the proxies people sit behind: real tinyproxy, squid and
// microsocks on loopback between the program and nginx, set up through the
// proxy variables, tavo-install's options, or GNOME's settings read from a
// session bus of the test's own.

#include "e2e/support/ProxyServer.h"
#include "e2e/support/TavoInstallRun.h"
#include "e2e/support/TestDistribution.h"
#include "engine/signature/CodeSignature.h"
#include "support/Occurrences.h"
#include "support/TestFolders.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using e2e::ProxyServer;
using e2e::TavoInstallRun;
using e2e::TestDistribution;
using testing_support::occurrences;

namespace {

constexpr const char* password = "s3cret-Pa55";

class ProxyTest : public testing::Test {
protected:
    void SetUp() override {
        root = testing_support::makeTemporaryFolder("proxy");
        distribution = std::make_unique<TestDistribution>(root / "distribution");
        distribution->publish(distribution->makeSample());
    }

    ProxyServer& startProxy(ProxyServer::Options options) {
        proxies.push_back(std::make_unique<ProxyServer>(
            root / ("proxy" + std::to_string(proxies.size())), std::move(options)));
        return *proxies.back();
    }

    std::unique_ptr<TavoInstallRun> newRun() {
        return std::make_unique<TavoInstallRun>(root / ("home" + std::to_string(++runs)));
    }

    // A run on a private session bus of a GNOME desktop whose settings the
    // gsettings commands have written, with no proxy variable.
    std::unique_ptr<TavoInstallRun> newDesktopRun(const std::string& settings) {
        auto run = newRun();
        run->setVariable("DESKTOP_SESSION", "gnome");
        run->setVariable("GSETTINGS_BACKEND", "dconf");
        run->setLauncher(
            {"dbus-run-session", "--", "sh", "-c", settings + " && exec \"$0\" \"$@\""});
        return run;
    }

    // The desktop's automatic configuration from the PAC file at url.
    static std::string pacSettings(const std::string& url) {
        return "gsettings set org.gnome.system.proxy ignore-hosts \"['direct.test']\" && "
               "gsettings set org.gnome.system.proxy mode auto && "
               "gsettings set org.gnome.system.proxy autoconfig-url '" +
               url + "'";
    }

    std::vector<std::string> arguments(std::vector<std::string> more = {}) {
        auto list = distribution->installArguments();
        list.insert(list.end(),
                    {"--applications-dir", (root / "Applications").string(), "--no-launch"});
        list.insert(list.end(), more.begin(), more.end());
        return list;
    }

    // What the proxy's log says of a connection to the download server.
    std::string serverTarget() const {
        return "127.0.0.1:" + std::to_string(distribution->server().port());
    }

    bool installed() const { return fs::exists(root / "Applications/Tavo.app"); }

    // Neither what the program printed nor its log holds the password.
    static void expectNoPassword(const e2e::ProgramResult& result, TavoInstallRun& run) {
        EXPECT_EQ(result.transcript().find(password), std::string::npos) << result.transcript();
        EXPECT_EQ(run.log().find(password), std::string::npos) << run.log();
    }

    fs::path root;
    std::unique_ptr<TestDistribution> distribution;
    std::vector<std::unique_ptr<ProxyServer>> proxies;
    int runs = 0;
};

} // namespace

TEST_F(ProxyTest, InstallsThroughTheProxyTheVariablesName) {
    auto& proxy = startProxy({});
    // libproxy reads the first two; all_proxy is left to curl.
    for (const char* variable : {"https_proxy", "HTTPS_PROXY", "all_proxy"}) {
        fs::remove_all(root / "Applications");
        const auto connections = occurrences(proxy.log(), "CONNECT " + serverTarget());
        const auto run = newRun();
        run->setVariable(variable, proxy.address());
        const auto result = run->run(arguments());
        ASSERT_EQ(result.exitCode, 0) << variable << "\n" << result.transcript() << run->log();
        EXPECT_TRUE(installed()) << variable;
        EXPECT_GT(occurrences(proxy.log(), "CONNECT " + serverTarget()), connections)
            << variable << "\n"
            << proxy.log();
    }
}

TEST_F(ProxyTest, HostsOnTheIgnoreListAreReachedDirectly) {
    const auto run = newRun();
    run->setVariable("https_proxy", "http://127.0.0.1:" + std::to_string(ProxyServer::deadPort()));
    run->setVariable("no_proxy", "localhost,127.0.0.1");
    const auto result = run->run(arguments());
    ASSERT_EQ(result.exitCode, 0) << result.transcript() << run->log();
}

TEST_F(ProxyTest, SignsInWithTheCredentialsOfTheAddressOrTheOptionsWithoutShowingThem) {
    auto& basic =
        startProxy({.kind = ProxyServer::Kind::tinyproxy, .user = "ann", .password = password});
    auto& socks =
        startProxy({.kind = ProxyServer::Kind::microsocks, .user = "ann", .password = password});
    auto& ntlm = startProxy({.kind = ProxyServer::Kind::squidNtlm});
    const auto withPassword = [](const std::string& address) {
        return address.substr(0, address.find("://") + 3) + "ann:" + password + "@" +
               address.substr(address.find("://") + 3);
    };
    struct Case {
        const char* name;
        ProxyServer& proxy;
        std::string variable;
        std::vector<std::string> options;
        std::string connectionInLog;
    };
    const Case cases[] = {
        {"Basic, in the address",
         basic,
         withPassword(basic.address()),
         {},
         "CONNECT " + serverTarget()},
        {"SOCKS5, in the address",
         socks,
         withPassword(socks.address()),
         {},
         "connected to " + serverTarget()},
        {"NTLM, through the options",
         ntlm,
         {},
         {"--proxy", ntlm.address(), "--proxy-user", std::string("EXAMPLE\\ann:") + password},
         "TCP_TUNNEL/200"},
    };
    for (const auto& [name, proxy, variable, options, connectionInLog] : cases) {
        fs::remove_all(root / "Applications");
        const auto run = newRun();
        if (!variable.empty()) {
            run->setVariable("https_proxy", variable);
        }
        const auto result = run->run(arguments(options));
        ASSERT_EQ(result.exitCode, 0) << name << "\n" << result.transcript() << run->log();
        EXPECT_TRUE(installed()) << name;
        EXPECT_NE(proxy.log().find(connectionInLog), std::string::npos) << name << "\n"
                                                                        << proxy.log();
        EXPECT_NE(run->log().find("through the proxy " + proxy.address()), std::string::npos)
            << name << "\n"
            << run->log();
        expectNoPassword(result, *run);
    }
}

TEST_F(ProxyTest, ARefusedOrMissingSignInNamesTheProxyAndEndsWithItsOwnStatus) {
    auto& proxy = startProxy(
        {.kind = ProxyServer::Kind::tinyproxy, .user = "ann", .password = "the-right-one"});
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string message;
    };
    const Case cases[] = {
        {"wrong password",
         {"--proxy", proxy.address(), "--proxy-user", std::string("ann:") + password},
         "The proxy " + proxy.address() + " refused the sign-in"},
        {"no credentials",
         {"--proxy", proxy.address()},
         "The proxy " + proxy.address() + " asks for a sign-in"},
    };
    for (const auto& [name, options, message] : cases) {
        const auto run = newRun();
        const auto result = run->run(arguments(options));
        EXPECT_EQ(result.exitCode, 4) << name << "\n" << result.transcript();
        EXPECT_NE(result.err.find(message), std::string::npos) << name << "\n" << result.err;
        EXPECT_NE(run->log().find(message), std::string::npos) << name << "\n" << run->log();
        // Not tried again with the same credentials.
        EXPECT_EQ(result.out.find("trying again"), std::string::npos) << result.out;
        expectNoPassword(result, *run);
    }
}

TEST_F(ProxyTest, AProxyThatCannotBeReachedOrRefusesTheServerIsNamed) {
    const std::string dead = "http://127.0.0.1:" + std::to_string(ProxyServer::deadPort());
    auto& strict = startProxy({.kind = ProxyServer::Kind::tinyproxy, .onlyConnectPort = 443});
    struct Case {
        const char* name;
        std::string proxy;
        std::string message;
    };
    const Case cases[] = {
        {"unreachable", dead, "Could not reach the proxy " + dead},
        {"server refused", strict.address(),
         "The proxy " + strict.address() + " refused the connection to the server (status 403)"},
    };
    for (const auto& [name, proxy, message] : cases) {
        const auto run = newRun();
        const auto result = run->run(arguments({"--proxy", proxy, "--stall-timeout", "5"}));
        EXPECT_EQ(result.exitCode, 1) << name << "\n" << result.transcript();
        EXPECT_NE(result.err.find(message), std::string::npos) << name << "\n" << result.err;
        EXPECT_NE(run->log().find(message), std::string::npos) << name << "\n" << run->log();
    }
}

// GNOME's settings, with no proxy variable: written with gsettings into the
// dconf database of the run's home folder on a private session bus, where
// tavo-install, started on the same bus, reads them through libproxy.
TEST_F(ProxyTest, FollowsTheDesktopsManualSettingsAndItsPacFile) {
    auto& proxy = startProxy({});
    const std::string dead = std::to_string(ProxyServer::deadPort());
    const fs::path pac = root / "proxy.pac";
    // The first proxy is not there: the second carries the download.
    std::ofstream(pac) << "function FindProxyForURL(url, host) {\n"
                          "  return \"PROXY 127.0.0.1:"
                       << dead << "; PROXY 127.0.0.1:" << proxy.port() << "; DIRECT\";\n}\n";
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> inLog;
    };
    const Case cases[] = {
        {"manual",
         "gsettings set org.gnome.system.proxy ignore-hosts \"['direct.test']\" && "
         "gsettings set org.gnome.system.proxy mode manual && "
         "gsettings set org.gnome.system.proxy.https host 127.0.0.1 && "
         "gsettings set org.gnome.system.proxy.https port " +
             std::to_string(proxy.port()),
         {"through the proxy " + proxy.address()}},
        {"PAC file",
         "gsettings set org.gnome.system.proxy ignore-hosts \"['direct.test']\" && "
         "gsettings set org.gnome.system.proxy mode auto && "
         "gsettings set org.gnome.system.proxy autoconfig-url file://" +
             pac.string(),
         {"Could not reach the proxy http://127.0.0.1:" + dead,
          "through the proxy " + proxy.address()}},
    };
    for (const auto& [name, settings, inLog] : cases) {
        fs::remove_all(root / "Applications");
        const auto run = newDesktopRun(settings);
        const auto result = run->run(arguments());
        ASSERT_EQ(result.exitCode, 0) << name << "\n" << result.transcript() << run->log();
        for (const auto& text : inLog) {
            EXPECT_NE(run->log().find(text), std::string::npos) << name << ": " << text << "\n"
                                                                << run->log();
        }
    }
    EXPECT_NE(proxy.log().find("CONNECT " + serverTarget()), std::string::npos) << proxy.log();
}

// libproxy answers "direct" for a PAC file it cannot fetch: the download must
// not go past the proxy the file would have named without a word. A PAC file
// that is read and says DIRECT is followed as before.
TEST_F(ProxyTest, APacFileThatCannotBeReadIsNamedInsteadOfGoingDirect) {
    const std::string dead = std::to_string(ProxyServer::deadPort());
    const fs::path direct = root / "direct.pac";
    std::ofstream(direct) << "function FindProxyForURL(url, host) { return \"DIRECT\"; }\n";
    struct Case {
        const char* name;
        std::string url;
        // What the failure says; empty when the install goes through.
        std::string message;
    };
    const Case cases[] = {
        {"missing file", "file://" + (root / "missing.pac").string(),
         "The PAC file at file://" + (root / "missing.pac").string() + " could not be read"},
        {"server not there", "http://127.0.0.1:" + dead + "/proxy.pac",
         "The PAC file at http://127.0.0.1:" + dead + "/proxy.pac could not be read"},
        // The address's credentials are not shown.
        {"server not there, with a sign-in in the address",
         std::string("http://ann:") + password + "@127.0.0.1:" + dead + "/proxy.pac",
         "The PAC file at http://127.0.0.1:" + dead + "/proxy.pac could not be read"},
        {"readable, DIRECT", "file://" + direct.string(), ""},
    };
    for (const auto& [name, url, message] : cases) {
        fs::remove_all(root / "Applications");
        const auto run = newDesktopRun(pacSettings(url));
        const auto result = run->run(arguments());
        if (message.empty()) {
            EXPECT_EQ(result.exitCode, 0) << name << "\n" << result.transcript() << run->log();
            EXPECT_TRUE(installed()) << name;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << name << "\n" << result.transcript();
        EXPECT_FALSE(installed()) << name;
        EXPECT_NE(result.err.find(message), std::string::npos) << name << "\n" << result.err;
        EXPECT_NE(run->log().find(message), std::string::npos) << name << "\n" << run->log();
        // Read once for the run, so not tried again by itself.
        EXPECT_EQ(result.out.find("trying again"), std::string::npos) << name << result.out;
        EXPECT_TRUE(distribution->server().requests().empty()) << name;
        expectNoPassword(result, *run);
    }
}

namespace {

// A company proxy that inspects encrypted connections: squid answers the
// tunnel, then shows the program a certificate for the server that its own
// inspection authority signed, and fetches from the server itself.
class InspectingProxyTest : public ProxyTest {
protected:
    void SetUp() override {
        if (const auto missing = ProxyServer::missingInspection()) {
            GTEST_SKIP() << *missing;
        }
        ProxyTest::SetUp();
        proxy = &startProxy({.kind = ProxyServer::Kind::squidInspecting,
                             .serverCaFile = distribution->authority().caFile()});
    }

    // tavo-install's options through the proxy, trusting caFile alone. The
    // server is named "localhost", as download hosts are named: squid 5 checks
    // a server's certificate against its DNS names only, never an address.
    std::vector<std::string> argumentsTrusting(const fs::path& caFile) {
        auto list = arguments({"--proxy", proxy->address()});
        *(std::ranges::find(list, "--ca-file") + 1) = caFile.string();
        const auto url = distribution->server().url(TestDistribution::downloadPath, "localhost");
        *(std::ranges::find(list, "--download-url") + 1) = url;
        *(std::ranges::find(list, "--alternative-url") + 1) = url;
        return list;
    }

    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ProxyServer* proxy = nullptr;
};

} // namespace

// This computer trusts the server's authority but not the proxy's: every
// attempt ends at the proxy's certificate, and the failure names the proxy and
// the issuer to have trusted, whole, where a person reads it.
TEST_F(InspectingProxyTest, NamesTheProxyAndItsIssuerWhileThatIssuerIsNotTrusted) {
    const auto run = newRun();

    const auto result = run->run(argumentsTrusting(distribution->authority().caFile()));

    EXPECT_EQ(result.exitCode, 1) << result.transcript();
    EXPECT_FALSE(installed());
    // The issuer and subject as OpenSSL writes a name on one line: the last
    // part first, a comma within a value escaped.
    const std::string failure =
        "The proxy " + proxy->address() +
        " re-signs encrypted connections with the certificate of the issuer "
        "CN=Example Corp Inspection CA,OU=Network Security,O=Example Corp\\, Inc.,C=US, which "
        "this computer does not trust: the network's administrator can have that certificate "
        "trusted (subject CN=localhost): SSL certificate problem: self-signed certificate in "
        "certificate chain";
    EXPECT_NE(result.err.find("tavo-install: download error: " + failure + "\n"), std::string::npos)
        << result.err;
    EXPECT_NE(run->log().find(failure), std::string::npos) << run->log();
    // The proxy reached the server for its certificate on each attempt, but
    // no request ever went through it.
    EXPECT_TRUE(distribution->server().requests().empty());
    EXPECT_EQ(proxy->log().find(" GET "), std::string::npos) << proxy->log();
}

// Once the inspection authority is trusted beside the server's, as an
// administrator adds it to the system's store, the download goes through the
// proxy decrypted and the application is installed as signed.
TEST_F(InspectingProxyTest, InstallsOnceItsIssuerIsTrusted) {
    const fs::path trusted = root / "trusted.pem";
    std::ofstream(trusted) << readFile(distribution->authority().caFile())
                           << readFile(proxy->inspectionCaFile());
    const auto run = newRun();

    const auto result = run->run(argumentsTrusting(trusted));

    ASSERT_EQ(result.exitCode, 0) << result.transcript() << run->log();
    const auto verified =
        engine::verifyCodeSignature(root / "Applications/Tavo.app", distribution->key().publicKey);
    EXPECT_TRUE(verified.has_value()) << verified.error().message;
    // squid logged the requests inside the tunnel, which only a proxy that
    // decrypts it can.
    const std::string request =
        " GET https://localhost:" + std::to_string(distribution->server().port()) +
        TestDistribution::downloadPath + " ";
    EXPECT_NE(proxy->log().find(request), std::string::npos) << proxy->log();
}
