/*
 * Turns installer states and failure phases into readable text; a value outside the enumerations
 * falls back to "download", or to an empty description.
 */
#include "engine/InstallerState.h"

#include "support/Describe.h"

namespace engine {

std::string_view toString(FailedType type) {
    switch (type) {
    case FailedType::download:
        return "download";
    case FailedType::unarchive:
        return "unarchive";
    case FailedType::move:
        return "move";
    }
    // Reached only by a value cast from outside the enumeration; such a value is named as a
    // download failure.
    return "download";
}

std::string InstallerState::description() const {
    switch (kind_) {
    case Kind::uninstalled:
        return "uninstalled";
    case Kind::downloading:
        return "downloading(progress: " + support::describe(progress_) +
               ", total: " + support::describe(total_) +
               (networkWait_ == NetworkWait::offline  ? ", waiting for the network"
                : networkWait_ == NetworkWait::portal ? ", waiting for a sign-in to the network"
                                                      : "") +
               ")";
    case Kind::paused:
        return "paused";
    case Kind::installing:
        return "installing";
    case Kind::pending:
        return "pending";
    case Kind::installed:
        return "installed";
    case Kind::failed:
        // A disk-space failure adds its byte count: diskFull(move, 5000) reads "failed(move, Not
        // enough disk space, 5000 bytes needed)".
        return "failed(" + std::string(toString(failedType_)) + ", " + message_ +
               (diskSpaceNeeded_ ? ", " + std::to_string(*diskSpaceNeeded_) + " bytes needed"
                                 : "") +
               ")";
    }
    return {};
}

} // namespace engine
