/*
 * Gives the test process one private home folder, made on first use through a function-local
 * static, points HOME and the XDG variables at folders inside it, and hands out fresh work folders
 * there; makeTemporaryFolder() goes through testHome(), so the environment is set before any
 * folder is made.
 */
#include "support/TestFolders.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testing_support {

namespace {

std::filesystem::path makeHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a test home");
    }
    const std::filesystem::path home(pattern);
    const std::pair<const char*, std::filesystem::path> variables[] = {
        {"HOME", home},
        {"XDG_DATA_HOME", home / ".local/share"},
        {"XDG_CONFIG_HOME", home / ".config"},
        {"XDG_CACHE_HOME", home / ".cache"},
        {"XDG_RUNTIME_DIR", home / ".runtime"},
    };
    for (const auto& [name, path] : variables) {
        std::filesystem::create_directories(path);
        setenv(name, path.c_str(), 1);
    }
    std::filesystem::permissions(home / ".runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return home;
}

} // namespace

const std::filesystem::path& testHome() {
    static const std::filesystem::path home = makeHome();
    return home;
}

std::filesystem::path makeTemporaryFolder(const std::string& hint) {
    static std::atomic<int> counter = 0;
    // One counter serves every hint, so names never repeat: "keys" then "app" gives keys-1 and
    // app-2.
    auto folder = testHome() / "work" / (hint + "-" + std::to_string(++counter));
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace testing_support
