/*
 * Checks support::helpURL, which builds an https address on the context's web host with path
 * /v1/common/go and a query of lp, subPid and lang, plus any extra pairs. Each test reads the
 * address back through decodedQuery, which parses it strictly with Qt and returns its decoded
 * pairs by key, so pair order matters only where a test compares the whole string. The last test
 * relies on currentHelpLinkContext and the one-argument helpURL describing this test program's own
 * run.
 */
#include "support/HelpLink.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <map>

namespace {

using Pairs = std::map<std::string, std::string>;

// The pairs as the maker's server reads them: decoded, by key.
Pairs decodedQuery(const std::string& address) {
    // In StrictMode Qt marks the address invalid if it holds characters that should have been
    // percent-encoded, instead of quietly correcting them.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    EXPECT_TRUE(url.isValid()) << address;
    Pairs pairs;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // A repeated key would leave the map with only its last value and could hide a second lp
        // or subPid, so it is reported as a failure.
        EXPECT_FALSE(pairs.contains(key.toStdString())) << "repeated key in " << address;
        pairs[key.toStdString()] = value.toStdString();
    }
    return pairs;
}

} // namespace

TEST(HelpLink, AddressCarriesThePageChannelAndLanguage) {
    const struct {
        const char* lp;
        Pairs extra;
        support::HelpLinkContext context;
        Pairs expected;
    } cases[] = {
        {"tc",
         {},
         {"api.example.com", "9100000000", "en-US"},
         {{"lp", "tc"}, {"subPid", "9100000000"}, {"lang", "en-US"}}},
        {"installError",
         {},
         {"api.example.cn", "8000012345", "zh-CN"},
         {{"lp", "installError"}, {"subPid", "8000012345"}, {"lang", "zh-CN"}}},
        // Extra pairs join; a taken key keeps the installer's own value.
        {"pp",
         {{"lp", "other"}, {"from", "menu"}},
         {"api.example.com", "9100000000", "de"},
         {{"lp", "pp"}, {"subPid", "9100000000"}, {"lang", "de"}, {"from", "menu"}}},
    };
    for (const auto& c : cases) {
        const auto address = support::helpURL(c.lp, c.extra, c.context);
        const QUrl url(QString::fromStdString(address));
        EXPECT_EQ(url.scheme(), "https");
        // The authority must equal webHost exactly, so no port or user part may be added to the
        // address.
        EXPECT_EQ(url.authority().toStdString(), c.context.webHost);
        EXPECT_EQ(url.path(), "/v1/common/go");
        EXPECT_EQ(decodedQuery(address), c.expected) << address;
    }
}

// Each identifier holds query delimiters, a fragment mark, a space, an already escaped %26 or
// non-ASCII text; helpURL must encode all of it so it decodes back as the whole subPid value, adds
// no fourth pair and starts no fragment.
TEST(HelpLink, CraftedIdentifierStaysOneValue) {
    const std::string identifiers[] = {"1&lp=evil", "9100000000#frag", "a=b c%26d", "中文/?x"};
    for (const auto& identifier : identifiers) {
        const auto address = support::helpURL("tc", {}, {"api.example.com", identifier, "en-US"});
        const auto pairs = decodedQuery(address);
        EXPECT_EQ(pairs.size(), 3u) << address;
        EXPECT_EQ(pairs.at("lp"), "tc") << address;
        EXPECT_EQ(pairs.at("subPid"), identifier) << address;
        EXPECT_EQ(QUrl(QString::fromStdString(address)).fragment(), "") << address;
    }
}

TEST(HelpLink, OrdinaryAddressNeedsNoEscapes) {
    // The exact string shows the pairs written in key order, lang then lp then subPid, and
    // letters, digits and hyphens left unescaped.
    EXPECT_EQ(support::helpURL("tc", {}, {"api.example.com", "9100000000", "en-US"}),
              "https://api.example.com/v1/common/go?lang=en-US&lp=tc&subPid=9100000000");
}

TEST(HelpLink, ThisRunUsesTheDefaultChannelAndItsRegion) {
    // The test program's bundle carries no identifier: the default channel,
    // which is not a China one.
    const auto context = support::currentHelpLinkContext();
    EXPECT_EQ(context.channelIdentifier, "9100000000");
    EXPECT_NE(context.languageCode, "");
    // The one-argument helpURL takes the current context, so its subPid is the same default
    // identifier checked above.
    const auto pairs = decodedQuery(support::helpURL("pp"));
    EXPECT_EQ(pairs.at("subPid"), "9100000000");
    EXPECT_EQ(pairs.at("lp"), "pp");
}
