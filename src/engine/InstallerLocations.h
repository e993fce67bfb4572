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

    // A folder only this user can enter, for when there is no per-user place to
    // work in: parent/name-<user id>, made with mode 0700 (kept from one run to
    // the next, so an interrupted download can go on). Whatever another user
    // put under that name is refused, as what lands in the working directory
    // ends up in Applications: a fresh folder with a name of its own is made
    // instead.
    static std::filesystem::path privateFolder(const std::filesystem::path& parent,
                                               const std::string& name);
};

} // namespace engine
