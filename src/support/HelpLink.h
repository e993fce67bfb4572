#pragma once

#include <map>
#include <string>

namespace support {

// What a link to the maker's web pages carries besides the page it asks for.
struct HelpLinkContext {
    std::string webHost; // host[:port]
    std::string channelIdentifier;
    std::string languageCode;
};

// The context of this run: the web host of the channel's region, the channel
// identifier read anew from the bundle, and the language the pages should use
// ("zh-CN" for every China channel).
HelpLinkContext currentHelpLinkContext();
// The same for a channel identifier read from elsewhere.
HelpLinkContext helpLinkContext(const std::string& channelIdentifier);

// https://<host>/v1/common/go?lp=<page>&subPid=<channel>&lang=<language> plus
// the extra pairs whose keys are not taken already. Every key and value is
// percent-encoded, so that an identifier such as "1&lp=x" stays one value
// instead of adding or replacing pairs.
std::string helpURL(const std::string& lp, const std::map<std::string, std::string>& parameters,
                    const HelpLinkContext& context);
std::string helpURL(const std::string& lp,
                    const std::map<std::string, std::string>& parameters = {});

} // namespace support
