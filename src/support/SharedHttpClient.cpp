/*
 * Creates the shared HTTP client once, with the build's User-Agent and certificate settings. Its
 * log lines and those of the proxy choice are routed to the installer log at info level.
 */
#include "support/SharedHttpClient.h"

#include "support/BuildSettings.h"
#include "support/Log.h"

#include "kit/http/ProxyChoice.h"

namespace support {

std::shared_ptr<kit::CurlHttpClient> sharedHttpClient() {
    // Never destroyed: transfers may still be finishing while the process ends.
    static const auto* client = [] {
        kit::CurlHttpClient::Settings settings;
        settings.userAgent = std::string("TavoInstaller/") + build::version;
        settings.extraCaFile = build::extraCaFile;
        settings.log = [](const std::string& line) {
            Log::info(line);
        };
        kit::ProxyChoice::shared()->setLog([](const std::string& line) { Log::info(line); });
        // The shared_ptr lives on the heap and is never deleted, so static destruction at exit
        // cannot destroy the client. Each caller gets a copy sharing ownership.
        auto* made = new std::shared_ptr<kit::CurlHttpClient>(
            std::make_shared<kit::CurlHttpClient>(std::move(settings)));
        // A certificate file problem is logged as an error, and the client is still returned.
        if (auto problem = (*made)->extraCaFileError()) {
            Log::error("Extra certificates not used:", *problem);
        }
        return made;
    }();
    return *client;
}

} // namespace support
