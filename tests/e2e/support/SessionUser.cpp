#include "e2e/support/SessionUser.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace e2e {

namespace {

// The user "nobody" of Debian.
constexpr uid_t programUser = 65534;
constexpr gid_t programGroup = 65534;

} // namespace

bool SessionUser::isOther() {
    return geteuid() == 0;
}

void SessionUser::handOver(const std::filesystem::path& folder) {
    if (!isOther()) {
        return;
    }
    (void)lchown(folder.c_str(), programUser, programGroup);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        (void)lchown(entry.path().c_str(), programUser, programGroup);
    }
    // Test homes are private to the tests' user; passing through is all the
    // programs' user needs of them.
    for (auto above = folder.parent_path(); above != above.root_path();
         above = above.parent_path()) {
        struct stat status {};
        if (stat(above.c_str(), &status) == 0 && status.st_uid == geteuid() &&
            (status.st_mode & S_IXOTH) == 0) {
            chmod(above.c_str(), (status.st_mode & 07777) | S_IXOTH);
        }
    }
}

void SessionUser::adopt(QProcess& process) {
    const bool other = isOther();
    process.setChildProcessModifier([other] {
        if (other) {
            // Raw system calls: they change this thread only, which is all the
            // child is, where the C library would signal the parent's threads.
            // A program left running as root would reach what a session cannot:
            // it does not run at all then.
            if (syscall(SYS_setgroups, 0, nullptr) != 0 ||
                syscall(SYS_setresgid, programGroup, programGroup, programGroup) != 0 ||
                syscall(SYS_setresuid, programUser, programUser, programUser) != 0) {
                _exit(127);
            }
        }
        // Set after the change of user, which would clear it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

} // namespace e2e
