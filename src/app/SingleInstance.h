#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <expected>
#include <map>

class QSocketNotifier;
struct sockaddr_un;

// Keeps one installer running per user. The first launch listens on a local
// socket in the user's own runtime folder; a later launch finds it there, asks it
// to bring its window to the front and ends. Plain Unix sockets: the window's
// start does not wait for a network library to load.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        // This process is the installer; later launches reach it.
        primary,
        // Another installer runs and has brought its window to the front.
        secondary,
    };

    struct Failure {
        // Another installer holds the socket but did not answer: starting one
        // more would run two installations side by side.
        bool isRunningElsewhere = false;
        QString message;
    };

    // folder: where the socket and its lock live, a folder only this user can
    // enter (the runtime folder). name: the socket's name in it.
    SingleInstance(QString folder, QString name, QObject* parent = nullptr);
    // Stops listening and removes the socket.
    ~SingleInstance() override;

    // The user's runtime folder ($XDG_RUNTIME_DIR, made private to the user);
    // empty when there is none.
    static QString runtimeFolder();

    // Finds the running installer or becomes it. A socket left by an installer
    // that crashed is taken over. Fails when neither can be done, and when the
    // running installer does not answer.
    std::expected<Role, Failure> claim();

    QString socketPath() const;

signals:
    // A later launch asked for the window.
    void reopenRequested();

private:
    std::expected<Role, Failure> listen(const sockaddr_un& address);
    void acceptConnections();
    // Reads what a later launch sent and answers once its request is complete.
    void answer(QSocketNotifier& connection);
    void closeConnection(QSocketNotifier& connection);

    QString folder_;
    QString name_;
    int listener_ = -1;
    // What each connection (by socket) has sent so far.
    std::map<int, QByteArray> received_;
};
