#include "SingleInstance.h"

#include "kit/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr QByteArrayView reopenRequest = "reopen\n";
constexpr QByteArrayView reopenAnswer = "ok\n";
constexpr std::chrono::milliseconds connectTimeout{1000};
// The running installer answers from its event loop, which a long step of its own
// may hold for a moment.
constexpr std::chrono::milliseconds answerTimeout{5000};
constexpr std::chrono::milliseconds lockTimeout{10000};
// Longer than any request: a sender of more is not a later launch.
constexpr qsizetype longestRequest = 64;

// The open lock file, locked by this process alone; -1 when that cannot be had
// in time. The system releases the lock with the process, however it ends, and
// nothing is written to the file.
int lockFile(const QString& path) {
    kit::FileDescriptor file(::open(QFile::encodeName(path).constData(),
                                    O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR));
    const auto deadline = std::chrono::steady_clock::now() + lockTimeout;
    while (file && ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return file.release();
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

std::optional<sockaddr_un> socketAddress(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    if (native.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), native.size());
    return address;
}

// The running installer's answer to the request, or what arrived before the
// time was up.
QByteArray askRunning(int socket) {
    if (::send(socket, reopenRequest.data(), reopenRequest.size(), MSG_NOSIGNAL) !=
        reopenRequest.size()) {
        return {};
    }
    QByteArray answer;
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    while (!answer.contains('\n')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable = {socket, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[64];
        const ssize_t count = ::recv(socket, buffer, sizeof(buffer), 0);
        if (count <= 0) {
            break;
        }
        answer.append(buffer, count);
    }
    return answer;
}

} // namespace

SingleInstance::SingleInstance(QString folder, QString name, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    for (const auto& [socket, received] : received_) {
        ::close(socket);
    }
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
}

QString SingleInstance::runtimeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::socketPath() const {
    return QDir(folder_).filePath(name_ + ".socket");
}

std::expected<SingleInstance::Role, SingleInstance::Failure> SingleInstance::claim() {
    if (folder_.isEmpty()) {
        return std::unexpected(Failure{.message = "no runtime folder of the user"});
    }
    const auto address = socketAddress(socketPath());
    if (!address) {
        return std::unexpected(Failure{.message = "socket path too long: " + socketPath()});
    }
    // Two launches at once must not both find nobody and both start: looking for
    // the running installer and taking its place happen under one lock.
    const QString lockPath = QDir(folder_).filePath(name_ + ".lock");
    const kit::FileDescriptor lock(lockFile(lockPath));
    if (!lock) {
        return std::unexpected(Failure{.message = "cannot lock " + lockPath});
    }
    const kit::FileDescriptor running(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!running) {
        return std::unexpected(Failure{.message = systemError()});
    }
    const timeval limit = {static_cast<time_t>(connectTimeout.count() / 1000),
                           static_cast<suseconds_t>(connectTimeout.count() % 1000 * 1000)};
    ::setsockopt(running.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    if (::connect(running.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) !=
        0) {
        return listen(*address);
    }
    if (askRunning(running.get()) != reopenAnswer.toByteArray()) {
        return std::unexpected(Failure{.isRunningElsewhere = true,
                                       .message = "the running installer does not answer"});
    }
    return Role::secondary;
}

std::expected<SingleInstance::Role, SingleInstance::Failure>
SingleInstance::listen(const sockaddr_un& address) {
    const QByteArray path = QFile::encodeName(socketPath());
    // Nobody answered: whatever socket file is there was left by a run that ended
    // without removing it.
    ::unlink(path.constData());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) {
        return std::unexpected(Failure{.message = systemError()});
    }
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listener, 8) != 0) {
        Failure failure{.message = "cannot listen on " + socketPath() + ": " + systemError()};
        ::close(listener);
        return std::unexpected(std::move(failure));
    }
    listener_ = listener;
    auto* notifier = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return Role::primary;
}

void SingleInstance::acceptConnections() {
    int socket = -1;
    while ((socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
        received_[socket];
        auto* connection = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        connect(connection, &QSocketNotifier::activated, this,
                [this, connection] { answer(*connection); });
    }
}

void SingleInstance::answer(QSocketNotifier& connection) {
    const int socket = static_cast<int>(connection.socket());
    QByteArray& received = received_[socket];
    char buffer[64];
    ssize_t count = 0;
    while ((count = ::recv(socket, buffer, sizeof(buffer), 0)) > 0) {
        received.append(buffer, count);
    }
    const bool ended = count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    if (const qsizetype end = received.indexOf('\n'); end >= 0) {
        if (received.first(end + 1) == reopenRequest) {
            emit reopenRequested();
            ::send(socket, reopenAnswer.data(), reopenAnswer.size(), MSG_NOSIGNAL);
        }
    } else if (!ended && received.size() <= longestRequest) {
        return; // the rest of the request is still to come
    }
    closeConnection(connection);
}

void SingleInstance::closeConnection(QSocketNotifier& connection) {
    const int socket = static_cast<int>(connection.socket());
    // Called from the notifier's own signal: it goes once that has returned.
    connection.setEnabled(false);
    connection.deleteLater();
    received_.erase(socket);
    ::close(socket);
}
