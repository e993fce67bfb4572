/*
 * Tests the single-instance claim. A first SingleInstance claims the primary role and listens on a
 * local socket in the runtime folder; a later launch connects, asks it to reopen and becomes
 * secondary. RawSocket plays any other client or a stalled owner on that socket through plain
 * POSIX calls. Because the running instance answers from its event loop, every wait here runs the
 * main queue meanwhile, and blocking claims run on a second thread through std::async. A separate
 * flock on the folder's lock file shows that a claim waits while the lock is held.
 */
#include "app/SingleInstance.h"
#include "support/MainQueue.h"
#include "support/TestFolders.h"

#include <QFile>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A local socket at path, connected (connects) or only bound and listening.
class RawSocket {
public:
    enum class Mode { connect, listen };

    // The address is zeroed and the path copied at most one byte short of sun_path, so it always
    // stays terminated; a longer path is cut. ok_ records whether connect succeeded or, in listen
    // mode, whether bind and then listen (backlog 4) both did.
    RawSocket(const std::string& path, Mode mode)
        : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        const auto* generic = reinterpret_cast<const sockaddr*>(&address);
        ok_ = mode == Mode::connect
                  ? ::connect(socket_, generic, sizeof(address)) == 0
                  : ::bind(socket_, generic, sizeof(address)) == 0 && ::listen(socket_, 4) == 0;
    }
    ~RawSocket() { ::close(socket_); }

    bool ok() const { return ok_; }
    // MSG_NOSIGNAL stops a write to a peer that has already closed from raising SIGPIPE and ending
    // the test process; the count actually sent is not checked.
    void send(const std::string& bytes) const {
        ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Only the write side is shut, so the peer reads end of input while this end can still receive
    // an answer.
    void endSending() const { ::shutdown(socket_, SHUT_WR); }

    // Everything the other end sends until it closes, with the main queue
    // running meanwhile; nullopt when it stays open.
    std::optional<std::string> receiveUntilClosed() const {
        std::string received;
        bool closed = false;
        testing_support::runMainQueueUntil(
            [&] {
                char buffer[64];
                // MSG_DONTWAIT makes recv return -1 when nothing has arrived yet, so the predicate
                // keeps polling; 0 means the peer closed, which ends the wait. Example: the peer
                // writes "ok\n" and closes, giving "ok\n" and closed true. A peer still open after
                // 5 seconds leaves closed false and yields nullopt.
                const ssize_t count = ::recv(socket_, buffer, sizeof(buffer), MSG_DONTWAIT);
                if (count > 0) {
                    received.append(buffer, count);
                }
                closed = count == 0;
                return closed;
            },
            5s);
        return closed ? std::optional(received) : std::nullopt;
    }

private:
    int socket_;
    bool ok_ = false;
};

class SingleInstanceTest : public testing::Test {
protected:
    QString folder = QString::fromStdString(testing_support::makeTemporaryFolder("run").string());
    QString name = "com.example.installer";
};

} // namespace

// One row: the pieces sent one after another, whether sending is then shut, how many
// reopenRequested signals are expected, and the text expected before the running side closes.
struct Request {
    const char* name;
    std::vector<std::string> pieces;
    bool endsSending;
    int reopens;
    std::string answer;
};

class SingleInstanceRequest : public SingleInstanceTest,
                              public testing::WithParamInterface<Request> {};

// What the running installer makes of what a later launch (or anything else
// that finds the socket) sends it.
TEST_P(SingleInstanceRequest, IsAnsweredOnlyWhenItIsAReopenRequest) {
    SingleInstance running(folder, name);
    ASSERT_EQ(running.claim(), SingleInstance::Role::primary);
    int reopens = 0;
    QObject::connect(&running, &SingleInstance::reopenRequested, [&] { ++reopens; });

    RawSocket later(running.socketPath().toStdString(), RawSocket::Mode::connect);
    ASSERT_TRUE(later.ok());
    for (const auto& piece : GetParam().pieces) {
        later.send(piece);
        // Running the queue for 20 ms between pieces lets the running instance read each piece on
        // its own, so "ReopenInPieces" checks that a line is rebuilt across reads.
        testing_support::runMainQueueUntil([] { return false; }, 20ms);
    }
    if (GetParam().endsSending) {
        later.endSending();
    }
    // An answer of "" means the running side closed without writing; a connection it never closes
    // gives nullopt and fails.
    EXPECT_EQ(later.receiveUntilClosed(), GetParam().answer);
    EXPECT_EQ(reopens, GetParam().reopens);
}

// Only a complete "reopen\n" line is answered and counted. Another line, "reopen" ended by
// shutdown without its line end, and 100 bytes with no line end at all are each closed without a
// reply.
INSTANTIATE_TEST_SUITE_P(
    Sent, SingleInstanceRequest,
    testing::Values(Request{"Reopen", {"reopen\n"}, false, 1, "ok\n"},
                    Request{"ReopenInPieces", {"reo", "pen", "\n"}, false, 1, "ok\n"},
                    Request{"AnotherLine", {"open\n"}, false, 0, ""},
                    Request{"ReopenWithoutItsLineEnd", {"reopen"}, true, 0, ""},
                    Request{"EndlessLine", {std::string(100, 'x')}, false, 0, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(SingleInstanceTest, ALaterClaimReachesTheRunningOneAndBecomesSecondary) {
    SingleInstance running(folder, name);
    ASSERT_EQ(running.claim(), SingleInstance::Role::primary);
    int reopens = 0;
    QObject::connect(&running, &SingleInstance::reopenRequested, [&] { ++reopens; });

    // The later launch waits for its answer; the running one answers from its
    // event loop, which runs here meanwhile.
    auto later =
        std::async(std::launch::async, [this] { return SingleInstance(folder, name).claim(); });
    testing_support::runMainQueueUntil(
        [&] { return later.wait_for(0s) == std::future_status::ready; });
    // The assertion keeps get() from blocking forever if runMainQueueUntil gave up first.
    ASSERT_EQ(later.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(later.get(), SingleInstance::Role::secondary);
    EXPECT_EQ(reopens, 1);
}

TEST_F(SingleInstanceTest, TheSocketIsTheUsersAloneAndGoesWithTheRunningInstaller) {
    std::filesystem::path socket;
    {
        SingleInstance running(folder, name);
        ASSERT_EQ(running.claim(), SingleInstance::Role::primary);
        socket = running.socketPath().toStdString();
        ASSERT_TRUE(std::filesystem::is_socket(socket));
        // Exactly owner read and write (0600): no group or other bits.
        EXPECT_EQ(std::filesystem::status(socket).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // Leaving the scope destroys the primary, which must remove the socket file.
    EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST_F(SingleInstanceTest, ASocketWhoseOwnerNeverAnswersIsNotTakenOver) {
    // socketPath of an unclaimed instance gives the path the later claim will look at. The
    // listener bound there queues connections but never accepts or answers them, so the claim
    // fails with isRunningElsewhere set and leaves the socket file in place.
    const std::string path = SingleInstance(folder, name).socketPath().toStdString();
    const RawSocket silent(path, RawSocket::Mode::listen);
    ASSERT_TRUE(silent.ok());

    const auto role = SingleInstance(folder, name).claim();
    ASSERT_FALSE(role.has_value());
    EXPECT_TRUE(role.error().isRunningElsewhere);
    EXPECT_TRUE(std::filesystem::is_socket(path));
}

TEST_F(SingleInstanceTest, AClaimWaitsWhileAnotherLaunchLooksForTheRunningOne) {
    const std::string path =
        (std::filesystem::path(folder.toStdString()) / (name + ".lock").toStdString());
    // Takes an exclusive flock on the folder's name + ".lock" file, created with mode 0600 if
    // needed, which the claim is expected to wait on.
    const int held = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    auto claim =
        std::async(std::launch::async, [this] { return SingleInstance(folder, name).claim(); });
    // Still unfinished after 200 ms shows the claim is blocked; closing the descriptor drops the
    // flock, after which the claim goes ahead and becomes primary.
    EXPECT_EQ(claim.wait_for(200ms), std::future_status::timeout);
    ::close(held);
    EXPECT_EQ(claim.get(), SingleInstance::Role::primary);
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderNothingIsClaimed) {
    // With an empty runtime folder the claim returns an error whose isRunningElsewhere is false.
    const auto role = SingleInstance("", name).claim();
    ASSERT_FALSE(role.has_value());
    EXPECT_FALSE(role.error().isRunningElsewhere);
}
