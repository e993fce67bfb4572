#pragma once

#include "engine/InstallSteps.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Moves the unpacked Tavo.app into the system Applications folder, or into the
// user's own when the system folder is not writable. An older copy goes to the
// Trash first, unless it is running from there: then the move waits for the user
// (pending) and nothing is touched.
class ApplicationsMover final : public AppMover {
public:
    static constexpr const char* targetName = "Tavo.app";
    static constexpr const char* bundleIdentifier = "com.oxmora.tavo.mac";
    static constexpr const char* systemFolderFailure =
        "Failed to move Tavo to Applications Directory";
    static constexpr const char* userFolderFailure =
        "Failed to move Tavo to User's Applications Directory";

    struct Folders {
        std::filesystem::path systemApplications;
        // Absent: the Applications folder in the home folder of the user.
        std::optional<std::filesystem::path> userApplications;
    };

    // The build's system Applications folder and the user's ~/Applications.
    static Folders standardFolders();

    explicit ApplicationsMover(Folders folders = standardFolders());

    StepResult<MoveOutcome> moveToApplications(const std::filesystem::path& app) override;

    // url itself when both texts are empty and nothing is there; otherwise the
    // first free name of prefix + stem + suffix, then with "(1)", "(2)" ... before
    // the extension: Tavo.app, Tavo(1).app, Tavo(2).app.
    static std::filesystem::path uniqueFileURL(const std::filesystem::path& url,
                                               const std::string& prefix = {},
                                               const std::string& suffix = {});

private:
    // Absent when the move failed.
    std::optional<MoveOutcome> moveTavo(const std::filesystem::path& app,
                                        const std::filesystem::path& folder);
    std::optional<std::filesystem::path> userApplicationsFolder() const;

    Folders folders_;
};

} // namespace engine
