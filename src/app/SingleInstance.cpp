#include "SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

constexpr QByteArrayView reopenRequest = "reopen\n";
constexpr QByteArrayView reopenAnswer = "ok\n";
constexpr int connectTimeoutMs = 1000;
// The running installer answers from its event loop, which a long step of its own
// may hold for a moment.
constexpr int answerTimeoutMs = 5000;
constexpr int lockTimeoutMs = 10000;

} // namespace

SingleInstance::SingleInstance(QString folder, QString name, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), name_(std::move(name)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* connection = server_.nextPendingConnection()) {
            connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
            connect(connection, &QLocalSocket::readyRead, this,
                    [this, connection] { answer(connection); });
            answer(connection);
        }
    });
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
    // Two launches at once must not both find nobody and both start: looking for
    // the running installer and taking its place happen under one lock.
    QLockFile lock(QDir(folder_).filePath(name_ + ".lock"));
    if (!lock.tryLock(lockTimeoutMs)) {
        return std::unexpected(Failure{.message = "cannot lock " + lock.fileName()});
    }
    QLocalSocket running;
    running.connectToServer(socketPath());
    if (!running.waitForConnected(connectTimeoutMs)) {
        return listen();
    }
    running.write(reopenRequest.data(), reopenRequest.size());
    QByteArray answer;
    while (!answer.contains('\n') && running.waitForReadyRead(answerTimeoutMs)) {
        answer += running.readAll();
    }
    if (answer != reopenAnswer.toByteArray()) {
        return std::unexpected(Failure{.isRunningElsewhere = true,
                                       .message = "the running installer does not answer"});
    }
    return Role::secondary;
}

std::expected<SingleInstance::Role, SingleInstance::Failure> SingleInstance::listen() {
    // Nobody answered: whatever socket file is there was left by a run that ended
    // without removing it.
    QLocalServer::removeServer(socketPath());
    if (!server_.listen(socketPath())) {
        return std::unexpected(Failure{.message = server_.errorString()});
    }
    return Role::primary;
}

void SingleInstance::answer(QLocalSocket* connection) {
    if (!connection->canReadLine()) {
        return;
    }
    if (connection->readLine() == reopenRequest.toByteArray()) {
        emit reopenRequested();
        connection->write(reopenAnswer.data(), reopenAnswer.size());
    }
    connection->disconnectFromServer();
}
