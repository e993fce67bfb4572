#include "engine/NetworkDecision.h"

namespace engine {

NetworkWait networkWaitFor(const kit::NetworkStatus& status) {
    switch (status.reachability) {
    case kit::NetworkStatus::Reachability::offline:
        return NetworkWait::offline;
    case kit::NetworkStatus::Reachability::portal:
        return NetworkWait::portal;
    case kit::NetworkStatus::Reachability::unknown:
    case kit::NetworkStatus::Reachability::online:
        return NetworkWait::none;
    }
    return NetworkWait::none;
}

NetworkAction networkAction(const kit::NetworkStatus& before, const kit::NetworkStatus& now,
                            NetworkWait waiting) {
    const NetworkWait wait = networkWaitFor(now);
    if (wait != NetworkWait::none) {
        return wait == waiting ? NetworkAction::none : NetworkAction::wait;
    }
    if (waiting != NetworkWait::none) {
        return NetworkAction::resume;
    }
    // Only a change from one known connection to another: the first report, or
    // one after the service went away, says nothing about the transfer's route.
    const bool connectionChanged = !before.primaryConnection.empty() &&
                                   !now.primaryConnection.empty() &&
                                   before.primaryConnection != now.primaryConnection;
    return connectionChanged ? NetworkAction::restart : NetworkAction::none;
}

} // namespace engine
