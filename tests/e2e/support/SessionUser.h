#pragma once

#include <QProcess>
#include <filesystem>

namespace e2e {

// The user that programs under test run as. Root may write anywhere, even where
// a person's session may not (the system Applications folder): when the tests
// run as root, the programs run as the unprivileged user "nobody" instead, and
// the folders they work in are handed over to that user.
class SessionUser {
public:
    // Whether programs run as another user than the tests.
    static bool isOther();
    // Makes folder and everything in it belong to the programs' user, and lets
    // that user pass through the folders above it that the tests made private.
    static void handOver(const std::filesystem::path& folder);
    // Starts the process as the programs' user; it dies with the test.
    static void adopt(QProcess& process);
};

} // namespace e2e
