#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kit {

// An application bundle folder (Name.app/Contents/{Info.plist,MacOS,Resources}),
// or, for a program that does not live in one, the folder of its executable.
class Bundle {
public:
    explicit Bundle(std::filesystem::path folder);

    // The bundle of the running program: the ".app" folder two levels above the
    // executable, else the executable's own folder. Found once.
    static const Bundle& main();

    // The executable file of the running program; empty when it cannot be told.
    static std::filesystem::path runningExecutable();

    // The bundle that holds the executable at this path (see main()).
    static Bundle containing(const std::filesystem::path& executable);

    const std::filesystem::path& path() const { return path_; }
    const std::map<std::string, std::string>& infoDictionary() const { return info_; }
    std::optional<std::string> infoValue(const std::string& key) const;
    std::optional<std::string> identifier() const { return infoValue("CFBundleIdentifier"); }

    std::filesystem::path resourcesPath() const { return path_ / "Contents" / "Resources"; }
    // The path of a resource when the file exists.
    std::optional<std::filesystem::path> resource(const std::string& name) const;
    // The executable named by CFBundleExecutable, when the bundle names one.
    std::optional<std::filesystem::path> executablePath() const;

private:
    std::filesystem::path path_;
    std::map<std::string, std::string> info_;
};

} // namespace kit
