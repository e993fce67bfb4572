#pragma once

#include "engine/Installer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// What sets one installer apart from another: the window's engine and
// tavo-install's differ only in these.
struct InstallerSettings {
    std::function<InstallerLocations()> locations = &InstallerLocations::standard;
    std::shared_ptr<kit::DownloadClient> downloads;
    // Absent: the "7zz" among the installer bundle's resources.
    std::optional<std::filesystem::path> extractor;
    // Base64 of the Ed25519 key the application must be signed with.
    std::string signingPublicKey;
    std::filesystem::path systemApplications;
    std::function<void()> terminateApplication;
    std::function<void(const std::string& type, const std::string& message)> reportError;
    std::function<void(const std::string& type, const std::string& message)> showError;
    // The system's word on the network and on sleep, and the lock that keeps
    // the machine awake; absent ones leave the engine as if there were none.
    std::shared_ptr<kit::NetworkMonitor> network;
    std::shared_ptr<kit::SleepMonitor> sleep;
    std::shared_ptr<kit::SleepInhibitor> sleepInhibitor;
};

// Sets the system's network monitor, sleep monitor and sleep inhibitor (on
// the system and session buses where they are). Main thread.
void useSystemServices(InstallerSettings& settings);

// The installer's real steps, put together: unpacking with 7zz, the signature
// check (which takes the digests the unpacking made), the channel attribute, the
// move into Applications and the launch.
Installer::Dependencies standardDependencies(InstallerSettings settings);

} // namespace engine
