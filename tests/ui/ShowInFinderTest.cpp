#include "components/ShowInFinder.h"
#include "kit/platform/ChildProcess.h"
#include "support/Environment.h"
#include "support/Log.h"
#include "support/MainQueue.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// A file manager on the bus: records the items it is asked to show.
class FakeFileManager : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override {
        return QStringLiteral(R"(<interface name="org.freedesktop.FileManager1">
  <method name="ShowItems"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
</interface>)");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        std::lock_guard lock(mutex_);
        // Every message handled is kept until the fake goes, after its thread
        // has ended, so that its data is let go of last by the test and not by
        // Qt D-Bus's own thread: Qt counts the references to a message's texts
        // inside its library, where the thread sanitizer does not see them, and
        // a release there would be reported against the copies made here.
        handled_.append(message);
        if (message.member() != QLatin1String("ShowItems")) {
            return false;
        }
        shown_ += message.arguments().value(0).toStringList();
        connection.send(message.createReply());
        return true;
    }

    QStringList shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    mutable std::mutex mutex_;
    QList<QDBusMessage> handled_;
    QStringList shown_;
};

// Takes the folders that the desktop would be asked to open.
class FolderOpener : public QObject {
    Q_OBJECT

public:
    FolderOpener() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~FolderOpener() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

// Every test here talks to a session bus of its own, started once: the
// program's session bus connection is made on first use from the address.
// The bus daemon is started through posix_spawn (kit::ChildProcess) rather than
// QProcess, whose vfork-style start confuses the thread sanitizer.
class ShowInFinder : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto started = kit::ChildProcess::run(
            {.program = "/usr/bin/dbus-daemon",
             .arguments = {"--session", "--fork", "--print-address=1", "--print-pid=1"},
             .workingDirectory = {},
             .timeLimit = std::chrono::seconds(10)});
        if (!started || !started->succeeded()) {
            return;
        }
        const QStringList lines = QString::fromStdString(started->output).split('\n');
        if (lines.size() < 2) {
            return;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", lines[0].trimmed().toUtf8());
        daemonPid = lines[1].trimmed().toInt();
    }

    static void TearDownTestSuite() {
        if (daemonPid > 0) {
            ::kill(daemonPid, SIGTERM);
            daemonPid = 0;
        }
    }

    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no private session bus";
        }
        file = folder.filePath("Tavo.app");
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }

    static inline pid_t daemonPid = 0;
    QTemporaryDir folder;
    QString file;
};

} // namespace

TEST_F(ShowInFinder, AFileIsShownByTheFileManagerOnTheBus) {
    FakeFileManager manager;
    QThread thread;
    manager.moveToThread(&thread);
    thread.start();
    QDBusConnection service = QDBusConnection::connectToBus(
        QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), "fake file manager");
    ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/FileManager1", &manager));
    ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));

    EXPECT_TRUE(components::showInFinder(file));
    EXPECT_EQ(manager.shown(), QStringList{QUrl::fromLocalFile(file).toString()});

    service.unregisterService("org.freedesktop.FileManager1");
    service.unregisterObject("/org/freedesktop/FileManager1");
    QDBusConnection::disconnectFromBus("fake file manager");
    thread.quit();
    thread.wait();
}

TEST_F(ShowInFinder, WithoutAFileManagerOnTheBusTheFolderOpens) {
    FolderOpener opener;
    EXPECT_TRUE(components::showInFinder(file));
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
}

// Closes the program's log to read it; nothing else here logs.
TEST_F(ShowInFinder, AMissingFileIsOneWarningAndFalse) {
    FolderOpener opener;
    EXPECT_FALSE(components::showInFinder(folder.filePath("Gone.app")));
    EXPECT_FALSE(components::showInFinder(QString()));
    EXPECT_TRUE(opener.opened.isEmpty());
    Log::finish();
    std::ifstream log(*support::logFileLocation());
    std::vector<std::string> warnings;
    for (std::string line; std::getline(log, line);) {
        if (line.find("The file does not exist.") != std::string::npos) {
            warnings.push_back(line);
        }
    }
    ASSERT_EQ(warnings.size(), 2u) << "one line for each call";
    EXPECT_NE(warnings[0].find("showInFinder"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("\u26A0"), std::string::npos) << warnings[0];
}

#include "ShowInFinderTest.moc"
