#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QString>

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
// The same with a message of its own (a proxy's failure).
std::unique_ptr<components::Dialog> makeInstallErrorDialog(const QString& message,
                                                           InstallErrorActions actions);

// The proxy's sign-in: what the proxy asks (or that it refused the last
// credentials), the user name and password fields, "Sign In" and "Cancel".
// The password is never shown. signIn gets what was typed.
struct ProxySignInActions {
    std::function<void(const QString& user, const QString& password)> signIn;
    std::function<void()> cancel;
};
std::unique_ptr<components::Dialog> makeProxySignInDialog(const QString& message,
                                                          ProxySignInActions actions);

// The warning that another installation is in progress: "Continue" or "Exit".
std::unique_ptr<components::Dialog> makePendingWarning(std::function<void()> continueInstalling,
                                                       std::function<void()> exit);
