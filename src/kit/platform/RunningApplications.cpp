/*
 * Lists the processes whose executables sit inside a .app bundle by walking /proc, then filters
 * that list by bundle identifier or by bundle folder. Each query rescans /proc, and nothing is
 * kept between calls.
 */
#include "kit/platform/RunningApplications.h"

#include "kit/Bundle.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace kit {

namespace {

// Only a directory name that is wholly a positive decimal number counts as a process: "self",
// "12a" and "0" all give nothing.
std::optional<int> processIdentifier(const std::string& name) {
    int value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// Climbs three levels, so /opt/Foo.app/Contents/MacOS/foo gives /opt/Foo.app; any other layout, or
// a top folder without the .app extension, gives nothing.
std::optional<std::filesystem::path> bundleOf(const std::filesystem::path& executable) {
    const auto macos = executable.parent_path();
    const auto contents = macos.parent_path();
    const auto bundle = contents.parent_path();
    if (macos.filename() == "MacOS" && contents.filename() == "Contents" &&
        bundle.extension() == ".app") {
        return bundle;
    }
    return std::nullopt;
}

} // namespace

std::vector<RunningApplication> RunningApplications::all() {
    std::vector<RunningApplication> applications;
    std::error_code error;
    // A failure to open /proc or to step to the next entry ends the scan with what was found so
    // far, rather than throwing.
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const auto pid = processIdentifier(entry->path().filename().string());
        if (!pid) {
            continue;
        }
        std::error_code linkError;
        const auto executable = std::filesystem::read_symlink(entry->path() / "exe", linkError);
        // Unreadable for processes of other users and kernel threads; an
        // executable deleted since it started runs from no bundle any more.
        if (linkError || executable.string().ends_with(" (deleted)")) {
            continue;
        }
        const auto bundle = bundleOf(executable);
        if (!bundle) {
            continue;
        }
        applications.push_back(
            RunningApplication{*pid, executable, *bundle, Bundle(*bundle).identifier()});
    }
    return applications;
}

std::vector<RunningApplication>
RunningApplications::withBundleIdentifier(const std::string& identifier) {
    auto applications = all();
    // Applications without an identifier never match, since an empty optional differs from any
    // string.
    std::erase_if(applications, [&](const RunningApplication& app) {
        return app.bundleIdentifier != identifier;
    });
    return applications;
}

std::vector<RunningApplication>
RunningApplications::fromBundle(const std::filesystem::path& bundle) {
    auto applications = all();
    std::erase_if(applications, [&](const RunningApplication& app) {
        // Compares the folders themselves, so another path to the same folder still matches; when
        // either side cannot be checked, the application is dropped.
        std::error_code error;
        return !std::filesystem::equivalent(app.bundlePath, bundle, error);
    });
    return applications;
}

} // namespace kit
