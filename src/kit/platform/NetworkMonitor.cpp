/*
 * Renders a network status as log text: the reachability's phrase, followed by the system's detail
 * in parentheses when there is any.
 */
#include "kit/platform/NetworkMonitor.h"

namespace kit {

std::string NetworkStatus::description() const {
    std::string text = toString(reachability);
    if (!detail.empty()) {
        text += " (" + detail + ")";
    }
    return text;
}

const char* toString(NetworkStatus::Reachability reachability) {
    switch (reachability) {
    case NetworkStatus::Reachability::unknown:
        return "not reported";
    case NetworkStatus::Reachability::offline:
        return "offline";
    case NetworkStatus::Reachability::portal:
        return "behind a captive portal";
    case NetworkStatus::Reachability::online:
        return "online";
    }
    // Reached only by a value outside the listed enumerators, which reads the same as no report.
    return "not reported";
}

} // namespace kit
