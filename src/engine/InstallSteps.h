#pragma once

#include "engine/InstallerLocations.h"

#include <expected>
#include <filesystem>
#include <string>

namespace engine {

// The steps after the download. Each runs on the installation's background task
// (launching on the main thread), logs its own failures and reports them as
// "install_error" events itself.

class Unarchiver {
public:
    virtual ~Unarchiver() = default;
    // True when the archive was unpacked; Tavo.app should then be at appSourceURL.
    virtual bool unarchive(const InstallerLocations& locations) = 0;
};

class AppVerifier {
public:
    virtual ~AppVerifier() = default;
    // Succeeds only for an application signed by the maker; the error names the
    // first problem found.
    virtual std::expected<void, std::string> verify(const std::filesystem::path& app) = 0;
};

struct MoveOutcome {
    enum class Kind { installed, pending, failed };
    Kind kind = Kind::failed;
    std::filesystem::path installedApp; // when installed
    std::string message;                // when failed: the message of the failed state
};

class AppMover {
public:
    virtual ~AppMover() = default;
    virtual MoveOutcome moveToApplications(const std::filesystem::path& app) = 0;
};

class AppLauncher {
public:
    virtual ~AppLauncher() = default;
    virtual bool launch(const std::filesystem::path& app) = 0;
};

} // namespace engine
