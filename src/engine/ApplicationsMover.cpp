/*
 * Moves an unpacked application bundle into an Applications folder. moveToApplications tries the
 * system folder first and falls back to the user's folder only when the system folder is not
 * writable. moveTavo does the work in one folder: it handles an existing copy, makes the folder,
 * picks a free name and moves the bundle there. A copy running from the target stops everything
 * with a pending outcome. Every failure becomes an "install" step failure carrying one of the two
 * messages.
 */
#include "engine/ApplicationsMover.h"

#include "engine/FileItems.h"
#include "kit/platform/MoveItem.h"
#include "kit/platform/RunningApplications.h"
#include "kit/platform/Trash.h"
#include "support/BuildSettings.h"
#include "support/Log.h"

#include <QString>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// A successful move, with the path the bundle now has.
MoveOutcome installedAt(const std::filesystem::path& path) {
    return MoveOutcome{MoveOutcome::Kind::installed, path};
}

// Nothing moved; the caller waits for the user to quit the running copy.
MoveOutcome pending() {
    return MoveOutcome{MoveOutcome::Kind::pending, {}};
}

// An install-step failure with the given text and no further detail.
StepResult<MoveOutcome> failedWith(const char* message) {
    return std::unexpected(StepFailure{"install", message, std::nullopt});
}

} // namespace

// The user folder is left absent, so the HOME lookup happens when a move needs it.
ApplicationsMover::Folders ApplicationsMover::standardFolders() {
    return Folders{support::build::systemApplicationsDirectory, std::nullopt};
}

ApplicationsMover::ApplicationsMover(Folders folders) : folders_(std::move(folders)) {}

StepResult<MoveOutcome> ApplicationsMover::moveToApplications(const std::filesystem::path& app) {
    // The system folder is tried even when it does not look writable: only a
    // failed move sends the application to the user's folder.
    if (auto outcome = moveTavo(app, folders_.systemApplications)) {
        // Also returns pending, so a running copy in the system folder never sends the bundle to
        // the user's folder.
        return *outcome;
    }
    // A writable system folder means the failure was not about permission, so the user's folder
    // would not help and the move fails.
    if (access(folders_.systemApplications.c_str(), W_OK) == 0) {
        return failedWith(systemFolderFailure);
    }
    const auto userFolder = userApplicationsFolder();
    // With no HOME and no configured folder, the failure keeps the system folder's message.
    if (!userFolder) {
        return failedWith(systemFolderFailure);
    }
    if (auto outcome = moveTavo(app, *userFolder)) {
        return *outcome;
    }
    return failedWith(userFolderFailure);
}

std::optional<MoveOutcome> ApplicationsMover::moveTavo(const std::filesystem::path& app,
                                                       const std::filesystem::path& folder) {
    const auto target = folder / targetName;
    // Nothing is trashed or checked when no item has the target name.
    if (itemExists(target)) {
        // A copy running from the target keeps its files open and would break if
        // they went away under it: the user is asked to quit it first.
        for (const auto& running :
             kit::RunningApplications::withBundleIdentifier(bundleIdentifier)) {
            std::error_code error;
            // A path that cannot be compared counts as a different copy.
            if (std::filesystem::equivalent(running.bundlePath, target, error)) {
                return pending();
            }
        }
        // An old copy that stays where it is only costs the new one its plain name.
        if (!kit::Trash::moveItem(target)) {
            // On failure the old copy stays, and uniqueFileURL gives the new one the target name
            // with (1).
            Log::error(FileError{"Could not move " + target.string() + " to the Trash"});
        }
    }
    if (!itemExists(folder)) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            // Only logged: the move below then fails and reports it.
            Log::error(FileError{"Could not create " + folder.string() + ": " + error.message()});
        }
    }
    // Normally the target itself, since an old copy was just trashed.
    const auto destination = uniqueFileURL(target);
    if (auto moved = kit::moveItem(app, destination); !moved) {
        Log::error(FileError{"Could not move " + app.string() + " to " + destination.string() +
                             ": " + moved.error().message});
        return std::nullopt;
    }
    return installedAt(destination);
}

// A configured folder wins; otherwise the folder is HOME/Applications, and an empty or unset HOME
// gives none.
std::optional<std::filesystem::path> ApplicationsMover::userApplicationsFolder() const {
    if (folders_.userApplications) {
        return folders_.userApplications;
    }
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(home.toStdString()) / "Applications";
}

std::filesystem::path ApplicationsMover::uniqueFileURL(const std::filesystem::path& url,
                                                       const std::string& prefix,
                                                       const std::string& suffix) {
    // Without a prefix or suffix, a free url is returned unchanged.
    if (prefix.empty() && suffix.empty() && !itemExists(url)) {
        return url;
    }
    const auto folder = url.parent_path();
    const std::string extension = url.extension().string();
    // stem and extension split at the last dot: "a.tar.gz" gives base "a.tar" and extension ".gz".
    const std::string base = prefix + url.stem().string() + suffix;
    // With a prefix or suffix, the bare new name is tried before any number is added.
    if (!prefix.empty() || !suffix.empty()) {
        auto candidate = folder / (base + extension);
        if (!itemExists(candidate)) {
            return candidate;
        }
    }
    // Counts up until some name is free, with no upper bound: X(1).app, X(2).app, and so on.
    for (unsigned long number = 1;; ++number) {
        auto candidate = folder / (base + "(" + std::to_string(number) + ")" + extension);
        if (!itemExists(candidate)) {
            return candidate;
        }
    }
}

} // namespace engine
