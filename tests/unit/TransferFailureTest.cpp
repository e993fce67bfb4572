// What a failed transfer leads to, decided in one place before any front end
// hears of it.

#include "engine/TransferFailure.h"

#include <cerrno>
#include <gtest/gtest.h>

using engine::FailedType;
using engine::InstallerState;
using engine::NetworkWait;
using engine::TransferFailure;
using Kind = TransferFailure::Kind;
using kit::DownloadError;

namespace {

// Each row feeds one error, whether the transfer was a resume, the network's wait state and the
// sleep flag to the judge, and names the verdict expected. The rows show the order of precedence:
// a network wait wins even over a refused resume, sleep comes next, and a refused resume restarts
// from the first byte only when the transfer really was a resume.
TEST(TransferFailure, EachFailureLeadsWhereItShould) {
    const DownloadError lost{DownloadError::Kind::network, 56, "Connection reset by peer"};
    const DownloadError portalCertificate{DownloadError::Kind::tls, 60, "self-signed certificate"};
    const DownloadError refused = DownloadError::resumeRefused("another version on the server");
    const DownloadError full{DownloadError::Kind::diskFull, ENOSPC, "No space left", 4096};
    DownloadError proxy{DownloadError::Kind::proxy, 56, "CONNECT refused"};
    // The expected proxy verdict is built from *proxy.proxy, so the error must carry a proxy
    // failure before the table copies it.
    proxy.proxy = kit::ProxyFailure{};
    const struct {
        const char* name;
        DownloadError error;
        bool resumed;
        NetworkWait network;
        bool asleep;
        Kind expected;
        // This stays empty for every kind except fail; for fail it holds the exact installer
        // state, such as diskFull carrying the 4096 bytes from the error.
        std::optional<InstallerState> failure;
    } cases[] = {
        {"lost while offline", lost, true, NetworkWait::offline, false, Kind::waitForNetwork, {}},
        {"the portal's certificate",
         portalCertificate,
         false,
         NetworkWait::portal,
         false,
         Kind::waitForNetwork,
         {}},
        {"refused while offline: the network first",
         refused,
         true,
         NetworkWait::offline,
         false,
         Kind::waitForNetwork,
         {}},
        {"lost in sleep", lost, true, NetworkWait::none, true, Kind::waitForWake, {}},
        {"a resume refused", refused, true, NetworkWait::none, false, Kind::startFromFirstByte, {}},
        {"refused without a resume", refused, false, NetworkWait::none, false, Kind::fail,
         InstallerState::failed(FailedType::download, "Failed to download Tavo")},
        {"lost on a network that is there", lost, true, NetworkWait::none, false, Kind::fail,
         InstallerState::failed(FailedType::download, "Failed to download Tavo")},
        {"a certificate refused on a network that is there", portalCertificate, false,
         NetworkWait::none, false, Kind::fail,
         InstallerState::failed(FailedType::download, "Failed to download Tavo")},
        {"disk full", full, true, NetworkWait::none, false, Kind::fail,
         InstallerState::diskFull(FailedType::download, 4096)},
        {"the proxy", proxy, false, NetworkWait::none, false, Kind::fail,
         InstallerState::proxyFailed(*proxy.proxy)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto verdict = engine::judgeTransferFailure(c.error, c.resumed, c.network, c.asleep);
        EXPECT_EQ(verdict.kind, c.expected);
        EXPECT_EQ(verdict.failure, c.failure);
        // The verdict reports a network wait only when it chose to wait for the network, and then
        // it echoes the wait it was given, offline or portal; "lost in sleep" must report none.
        EXPECT_EQ(verdict.wait, c.expected == Kind::waitForNetwork ? c.network : NetworkWait::none);
    }
}

} // namespace
