/*
 * Reads an application bundle's Info.plist once, when the Bundle is made, into a map of its text
 * entries, and answers values and paths from that map and the folder afterwards; main() finds the
 * running program's bundle from /proc/self/exe.
 */
#include "kit/Bundle.h"

#include "kit/PropertyList.h"

#include <system_error>

namespace kit {

Bundle::Bundle(std::filesystem::path folder)
    : path_(std::move(folder)),
      info_(readPropertyListTexts((path_ / "Contents" / "Info.plist").string())) {}

std::filesystem::path Bundle::runningExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

const Bundle& Bundle::main() {
    static const Bundle bundle = containing(runningExecutable());
    return bundle;
}

Bundle Bundle::containing(const std::filesystem::path& executable) {
    const auto macos = executable.parent_path();
    const auto contents = macos.parent_path();
    const auto app = contents.parent_path();
    // For /opt/X.app/Contents/MacOS/x the three parents are MacOS, Contents and X.app, so the
    // bundle is /opt/X.app; for /usr/bin/x the check fails and the bundle is /usr/bin.
    if (macos.filename() == "MacOS" && contents.filename() == "Contents" &&
        app.extension() == ".app") {
        return Bundle(app);
    }
    return Bundle(macos);
}

std::optional<std::string> Bundle::infoValue(const std::string& key) const {
    if (auto found = info_.find(key); found != info_.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Bundle::resource(const std::string& name) const {
    auto candidate = resourcesPath() / name;
    std::error_code error;
    if (std::filesystem::exists(candidate, error)) {
        return candidate;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Bundle::executablePath() const {
    auto name = infoValue("CFBundleExecutable");
    // A name with a slash is refused, so the path cannot leave Contents/MacOS.
    if (!name || name->empty() || name->find('/') != std::string::npos) {
        return std::nullopt;
    }
    return path_ / "Contents" / "MacOS" / *name;
}

} // namespace kit
