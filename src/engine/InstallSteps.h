#pragma once

#include "engine/InstallerLocations.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The steps after the download. Each runs on the installation's background task
// (launching on the main thread) and logs its own failures; it hands each one
// back as a value, and the installer reports it as an "install_error" event.

// Why a step failed: the type and message of its "install_error" event (the
// message may say more than the window shows), and, when the disk was too full
// for it, how many more bytes must be free.
struct StepFailure {
    std::string type;
    std::string message;
    std::optional<std::uint64_t> diskSpaceNeeded;

    friend bool operator==(const StepFailure&, const StepFailure&) = default;
};

template <typename T = void> using StepResult = std::expected<T, StepFailure>;

class Unarchiver {
public:
    virtual ~Unarchiver() = default;
    // Succeeds when the extractor ran to its end; Tavo.app is then at
    // appSourceURL unless the archive had none.
    virtual StepResult<> unarchive(const InstallerLocations& locations) = 0;
};

class AppVerifier {
public:
    virtual ~AppVerifier() = default;
    // Succeeds only for an application signed by the maker; the failure names the
    // first problem found.
    virtual StepResult<> verify(const std::filesystem::path& app) = 0;
};

class AppRecorder {
public:
    virtual ~AppRecorder() = default;
    // Records what the installed application must know of this installation. A
    // failure here never stops the installation.
    virtual StepResult<> record(const std::filesystem::path& app) = 0;
};

struct MoveOutcome {
    enum class Kind { installed, pending };
    Kind kind = Kind::installed;
    std::filesystem::path installedApp; // when installed
};

class AppMover {
public:
    virtual ~AppMover() = default;
    // A failure's message is also the message of the failed state.
    virtual StepResult<MoveOutcome> moveToApplications(const std::filesystem::path& app) = 0;
};

class AppLauncher {
public:
    virtual ~AppLauncher() = default;
    virtual bool launch(const std::filesystem::path& app) = 0;
};

} // namespace engine
