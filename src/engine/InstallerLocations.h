#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the installer works and where it downloads from.
struct InstallerLocations {
    static constexpr const char* resourceName = "tavo-mac-full.dmg";
    static constexpr const char* appPath = "Tavo Installer/Tavo.app";

    std::filesystem::path directory;
    std::filesystem::path resumeDataURL;
    std::filesystem::path archiveURL;
    std::filesystem::path appSourceURL;
    std::string downloadURL;
    std::string alternativeDownloadURL;

    // The locations under a working directory, with the archive fetched from the
    // given hosts ("host[:port]") for the given processor family.
    static InstallerLocations make(const std::filesystem::path& directory,
                                   const std::string& downloadHost,
                                   const std::string& alternativeHost, bool appleSilicon);

    // The running installer's: the per-user working directory, the build's hosts,
    // the China host for a China channel.
    static InstallerLocations standard();
};

} // namespace engine
