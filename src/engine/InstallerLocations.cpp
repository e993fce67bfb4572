#include "engine/InstallerLocations.h"

#include "support/BuildSettings.h"
#include "support/ChannelIdentifier.h"
#include "support/Environment.h"

#include "support/Log.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Whether the folder at path is a real folder (not a link to one) of this user
// that no one else may enter; a folder of ours that others may enter is closed.
bool isOurPrivateFolder(const std::filesystem::path& path) {
    struct stat facts {};
    if (lstat(path.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) || facts.st_uid != geteuid()) {
        return false;
    }
    if ((facts.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) {
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path InstallerLocations::privateFolder(const std::filesystem::path& parent,
                                                        const std::string& name) {
    const auto folder = parent / (name + "-" + std::to_string(geteuid()));
    std::string problem;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = std::strerror(errno);
    } else if (!isOurPrivateFolder(folder)) {
        problem = "not a private folder of this user";
    } else {
        return folder;
    }
    Log::error("Refused " + folder.string() + " as the working directory: " + problem);
    std::string pattern = (parent / (name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        // Nowhere to work: the steps fail on this name, which no one has made.
        Log::error("Could not create a working directory in " + parent.string() + ": " +
                   std::strerror(errno));
    }
    return pattern;
}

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
    const std::filesystem::path directory =
        facts.appSupportDirectory
            ? *facts.appSupportDirectory
            : privateFolder(QDir::tempPath().toStdString(), facts.appBundleIdentifier);
    const std::string primaryHost = support::isChinaChannel() ? support::build::downloadHostChina
                                                              : support::build::downloadHost;
    return make(directory, primaryHost, support::build::alternativeDownloadHost,
                facts.isAppleSilicon);
}

} // namespace engine
