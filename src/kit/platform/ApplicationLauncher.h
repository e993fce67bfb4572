#pragma once

#include <filesystem>

namespace kit {

// Opens an application bundle: starts the executable its Info.plist names
// (CFBundleExecutable) as a process of its own, which outlives ours.
class ApplicationLauncher {
public:
    // Whether the executable was started. What it does after that is not watched.
    static bool launch(const std::filesystem::path& bundle);
};

} // namespace kit
