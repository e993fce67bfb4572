#include "engine/TransferFailure.h"

namespace engine {

TransferFailure judgeTransferFailure(const kit::DownloadError& error, bool resumed,
                                     NetworkWait network, bool asleep) {
    using Kind = TransferFailure::Kind;
    // A failure while the system reports no network says nothing of the
    // server, and a certificate refused then is the portal's, not the server's.
    if (network != NetworkWait::none) {
        return {Kind::waitForNetwork, network, std::nullopt};
    }
    if (asleep) {
        return {Kind::waitForWake, NetworkWait::none, std::nullopt};
    }
    if (error.kind == kit::DownloadError::Kind::resumeRefused && resumed) {
        return {Kind::startFromFirstByte, NetworkWait::none, std::nullopt};
    }
    if (error.isDiskFull()) {
        return {Kind::fail, NetworkWait::none,
                InstallerState::diskFull(FailedType::download, error.bytesNeeded.value_or(0))};
    }
    if (error.proxy) {
        return {Kind::fail, NetworkWait::none, InstallerState::proxyFailed(*error.proxy)};
    }
    return {Kind::fail, NetworkWait::none,
            InstallerState::failed(FailedType::download, TransferFailure::downloadFailedMessage)};
}

} // namespace engine
