/*
 * Builds links to the web pages. A context picks the host for the channel's region and the page
 * language, and China channels are always given "zh-CN". helpURL() copies the caller's pairs and
 * adds the fixed pairs. It then joins every pair in std::map key order.
 */
#include "support/HelpLink.h"

#include "support/BuildSettings.h"
#include "support/ChannelIdentifier.h"
#include "support/Environment.h"

#include <QByteArray>

namespace support {

namespace {

std::string percentEncoded(const std::string& text) {
    return QByteArray::fromStdString(text).toPercentEncoding().toStdString();
}

} // namespace

HelpLinkContext currentHelpLinkContext() {
    return helpLinkContext(channelIdentifier());
}

HelpLinkContext helpLinkContext(const std::string& identifier) {
    const bool china = isChinaChannelIdentifier(identifier);
    return {
        .webHost = china ? build::webHostChina : build::webHost,
        .channelIdentifier = identifier,
        .languageCode = china ? "zh-CN" : Environment::current().languageCode,
    };
}

std::string helpURL(const std::string& lp, const std::map<std::string, std::string>& parameters,
                    const HelpLinkContext& context) {
    // The three fixed keys are assigned last, so a caller's pair with the same key is replaced
    // rather than kept.
    auto query = parameters;
    query.insert_or_assign("lp", lp);
    query.insert_or_assign("subPid", context.channelIdentifier);
    query.insert_or_assign("lang", context.languageCode);

    std::string url = "https://" + context.webHost + "/v1/common/go?";
    bool first = true;
    for (const auto& [key, value] : query) {
        if (!first) {
            url += '&';
        }
        first = false;
        url += percentEncoded(key) + '=' + percentEncoded(value);
    }
    return url;
}

std::string helpURL(const std::string& lp, const std::map<std::string, std::string>& parameters) {
    return helpURL(lp, parameters, currentHelpLinkContext());
}

} // namespace support
