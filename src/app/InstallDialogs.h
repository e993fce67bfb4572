#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace components {
class Dialog;
}

// The dialogs an installation can end in, made for one presentation each.

// The error dialog: what went wrong (the disk being full, with the space to
// free, or in general), a link to help, "Retry" and "Exit".
struct InstallErrorActions {
    std::function<void()> help;
    std::function<void()> retry;
    std::function<void()> exit;
};
std::unique_ptr<components::Dialog>
makeInstallErrorDialog(std::optional<std::uint64_t> diskSpaceNeeded, InstallErrorActions actions);

// The warning that another installation is in progress: "Continue" or "Exit".
std::unique_ptr<components::Dialog> makePendingWarning(std::function<void()> continueInstalling,
                                                       std::function<void()> exit);
