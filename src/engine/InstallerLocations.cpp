#include "engine/InstallerLocations.h"

#include "support/BuildSettings.h"
#include "support/ChannelIdentifier.h"
#include "support/Environment.h"

#include <QDir>

namespace engine {

InstallerLocations InstallerLocations::make(const std::filesystem::path& directory,
                                            const std::string& downloadHost,
                                            const std::string& alternativeHost, bool appleSilicon) {
    const std::string resourcePath =
        std::string("tavo/basic/mac/") + (appleSilicon ? "apple" : "intel") + "/" + resourceName;
    InstallerLocations locations;
    locations.directory = directory;
    locations.resumeDataURL = directory / ".resumeData";
    locations.archiveURL = directory / resourceName;
    locations.appSourceURL = directory / appPath;
    locations.downloadURL = "https://" + downloadHost + "/" + resourcePath;
    locations.alternativeDownloadURL = "https://" + alternativeHost + "/" + resourcePath;
    return locations;
}

InstallerLocations InstallerLocations::standard() {
    const auto& facts = support::Environment::current();
    // Without a home folder there is no per-user place to work in; a private
    // folder under the temporary directory keeps the installer working.
    const std::filesystem::path directory = facts.appSupportDirectory.value_or(
        std::filesystem::path(QDir::tempPath().toStdString()) / facts.appBundleIdentifier);
    const std::string primaryHost = support::isChinaChannel() ? support::build::downloadHostChina
                                                              : support::build::downloadHost;
    return make(directory, primaryHost, support::build::alternativeDownloadHost,
                facts.isAppleSilicon);
}

} // namespace engine
