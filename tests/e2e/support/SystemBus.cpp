/*
 * Runs a private system bus with mocked NetworkManager and logind on it, and turns the tests'
 * requests into D-Bus calls on those mocks. Changes go to the mocks' own interface: SetNetwork and
 * SwitchPrimaryConnection at networkManagerMockPath, EmitPrepareForSleep and InhibitorsTaken at
 * logindPath. Reads go to the services' real interfaces. NetworkManager can be stopped and started
 * again. Its earlier logs are kept in pastNetworkManagerLog_, so networkManagerLog() covers every
 * run, while networkManager() throws in the gap between stopping and starting.
 */
#include "e2e/support/SystemBus.h"

#include "support/TestFolders.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

const char* const networkManagerName = "org.freedesktop.NetworkManager";
const char* const networkManagerPath = "/org/freedesktop/NetworkManager";
// Where the template puts the mock's own calls.
const char* const networkManagerMockPath = "/org/freedesktop";
const char* const logindName = "org.freedesktop.login1";
const char* const logindPath = "/org/freedesktop/login1";
const char* const logindInterface = "org.freedesktop.login1.Manager";
const char* const mockInterface = "org.freedesktop.DBus.Mock";

// Reads the reply's first argument as an array of structures whose fields come in the reply's
// order: what, who, why, mode, uid, pid, and then held only when withHeld is set. ListInhibitors
// has no held field, so its entries keep held at true.
std::vector<SystemBus::Inhibitor> readInhibitors(const QDBusMessage& reply, bool withHeld) {
    std::vector<SystemBus::Inhibitor> inhibitors;
    const auto list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0;
        uint pid = 0;
        bool held = true;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        if (withHeld) {
            list >> held;
        }
        list.endStructure();
        inhibitors.push_back({what.toStdString(), who.toStdString(), why.toStdString(),
                              mode.toStdString(), uid, pid, held});
    }
    list.endArray();
    return inhibitors;
}

} // namespace

// bus_ is built before the body runs, so its address is ready for both mocks.
SystemBus::SystemBus() : bus_(PrivateBus::Kind::system) {
    // Its first step, stopNetworkManager(), does nothing here because networkManager_ is still
    // empty.
    startNetworkManager();
    logind_ = std::make_unique<BusMock>(bus_.address(), true,
                                        BusMock::ourTemplate("logind_mock.py"), logindName);
}

// Members end in reverse declaration order: logind_ and networkManager_ end before bus_.
SystemBus::~SystemBus() = default;

// Between stopNetworkManager() and startNetworkManager(), every NetworkManager call throws here
// instead of reaching an empty pointer.
const BusMock& SystemBus::networkManager() const {
    if (!networkManager_) {
        throw std::logic_error("NetworkManager was stopped");
    }
    return *networkManager_;
}

// Static; nothing is started at this path.
std::string SystemBus::unreachableAddress() {
    // Inside the test home, which nothing else uses for a bus.
    return "unix:path=" + (testing_support::testHome() / "no-system-bus").string();
}

void SystemBus::setNetwork(NetworkState state, Connectivity connectivity) {
    // The enums hold NetworkManager's own numbers and are sent as uint. For example,
    // connectedGlobal with full goes as 70 and 4.
    networkManager().call(networkManagerMockPath, mockInterface, "SetNetwork",
                          {static_cast<uint>(state), static_cast<uint>(connectivity)});
}

SystemBus::NetworkState SystemBus::networkState() const {
    return static_cast<NetworkState>(
        networkManager().property(networkManagerPath, networkManagerName, "State").toUInt());
}

SystemBus::Connectivity SystemBus::connectivity() const {
    return static_cast<Connectivity>(
        networkManager().property(networkManagerPath, networkManagerName, "Connectivity").toUInt());
}

std::string SystemBus::switchPrimaryConnection(ConnectionType type) {
    const char* typeName = type == ConnectionType::ethernet ? "802-3-ethernet"
                           : type == ConnectionType::wifi   ? "802-11-wireless"
                                                            : "";
    // The first argument of the mock's reply is the new connection's object path.
    const auto reply = networkManager().call(networkManagerMockPath, mockInterface,
                                             "SwitchPrimaryConnection", {QString(typeName)});
    return reply.arguments().value(0).value<QDBusObjectPath>().path().toStdString();
}

std::string SystemBus::primaryConnection() const {
    return networkManager()
        .property(networkManagerPath, networkManagerName, "PrimaryConnection")
        .value<QDBusObjectPath>()
        .path()
        .toStdString();
}

// The log is taken before reset(), because it goes away with the BusMock. A second call does
// nothing.
void SystemBus::stopNetworkManager() {
    if (networkManager_) {
        pastNetworkManagerLog_ += networkManager_->log();
        networkManager_.reset();
    }
}

// Stopping first leaves a single mock on the name and keeps the old one's log.
void SystemBus::startNetworkManager() {
    stopNetworkManager();
    networkManager_ = std::make_unique<BusMock>(
        bus_.address(), true, BusMock::ourTemplate("networkmanager_mock.py"), networkManagerName);
}

void SystemBus::prepareForSleep(bool goingToSleep) {
    logind_->call(logindPath, mockInterface, "EmitPrepareForSleep", {goingToSleep});
}

std::vector<SystemBus::Inhibitor> SystemBus::inhibitors() const {
    return readInhibitors(logind_->call(logindPath, logindInterface, "ListInhibitors"), false);
}

std::vector<SystemBus::Inhibitor> SystemBus::inhibitorsTaken() const {
    return readInhibitors(logind_->call(logindPath, mockInterface, "InhibitorsTaken"), true);
}

bool SystemBus::waitForInhibitors(
    const std::function<bool(const std::vector<Inhibitor>&)>& condition,
    std::chrono::milliseconds timeout) const {
    // logind sends no signal when an inhibitor comes or goes: asked again.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls every 25 ms. The condition is asked before the deadline is checked, so even a zero
    // timeout gets one check. A 10 s timeout allows about 400 rounds.
    for (;;) {
        if (condition(inhibitors())) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// Earlier runs' logs come first, then the running mock's log if there is one.
std::string SystemBus::networkManagerLog() {
    return pastNetworkManagerLog_ + (networkManager_ ? networkManager_->log() : std::string());
}

std::string SystemBus::logindLog() {
    return logind_->log();
}

} // namespace e2e
