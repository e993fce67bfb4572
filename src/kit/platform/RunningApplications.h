#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// A process whose executable lies in an application bundle
// (Name.app/Contents/MacOS/executable).
struct RunningApplication {
    int processIdentifier = 0;
    std::filesystem::path executablePath;
    std::filesystem::path bundlePath;
    // From the bundle's Info.plist, when it names one.
    std::optional<std::string> bundleIdentifier;
};

// The applications running now. On Linux these are found by reading /proc: the
// executable the kernel runs for each process, so a copy that was moved away
// while running is found at its new place. Processes of other users that we may
// not inspect are left out.
class RunningApplications {
public:
    static std::vector<RunningApplication> all();
    static std::vector<RunningApplication> withBundleIdentifier(const std::string& identifier);
    // Those running from the bundle at this path (the same folder, however named).
    static std::vector<RunningApplication> fromBundle(const std::filesystem::path& bundle);
};

} // namespace kit
