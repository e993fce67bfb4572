#pragma once

#include "kit/http/ProxyFailure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class FailedType { download, unarchive, move };

// Why a download waits instead of running: the system reports no network, or a
// captive portal that wants the person to sign in first.
enum class NetworkWait { none, offline, portal };

std::string_view toString(FailedType type);

// What the installer is doing; reported to the delegate on every change.
class InstallerState {
public:
    enum class Kind { uninstalled, downloading, paused, installing, pending, installed, failed };

    static InstallerState uninstalled() { return InstallerState(Kind::uninstalled); }
    static InstallerState downloading(double progress, double total) {
        InstallerState state(Kind::downloading);
        state.progress_ = progress;
        state.total_ = total;
        return state;
    }
    // A download held back by the network: its progress stays where it was, and
    // it goes on by itself when the system reports the network again.
    static InstallerState waitingForNetwork(double progress, double total, NetworkWait wait) {
        InstallerState state = downloading(progress, total);
        state.networkWait_ = wait;
        return state;
    }
    static InstallerState paused() { return InstallerState(Kind::paused); }
    static InstallerState installing() { return InstallerState(Kind::installing); }
    static InstallerState pending() { return InstallerState(Kind::pending); }
    static InstallerState installed() { return InstallerState(Kind::installed); }
    static InstallerState failed(FailedType type, std::string message) {
        InstallerState state(Kind::failed);
        state.failedType_ = type;
        state.message_ = std::move(message);
        return state;
    }
    // A failure for lack of disk space: bytesNeeded more must be free before the
    // step can succeed. Not retried on its own; the phase keeps its type.
    static InstallerState diskFull(FailedType type, std::uint64_t bytesNeeded) {
        InstallerState state = failed(type, diskFullMessage);
        state.diskSpaceNeeded_ = bytesNeeded;
        return state;
    }
    static constexpr const char* diskFullMessage = "Not enough disk space";
    // A download the proxy on the way stopped; the message names the proxy.
    static InstallerState proxyFailed(kit::ProxyFailure failure) {
        InstallerState state = failed(FailedType::download, failure.description());
        state.proxyFailure_ = std::move(failure);
        return state;
    }

    Kind kind() const { return kind_; }
    // Percent, 0 to 100, and the total (always 100); zero outside downloading.
    double progress() const { return progress_; }
    double total() const { return total_; }
    // While downloading: whether the download waits for the network.
    NetworkWait networkWait() const { return networkWait_; }
    // Meaningful when failed.
    FailedType failedType() const { return failedType_; }
    const std::string& message() const { return message_; }
    // When failed for lack of disk space: how many more bytes must be free.
    std::optional<std::uint64_t> diskSpaceNeeded() const { return diskSpaceNeeded_; }
    // When a proxy stopped the download: which one, and how.
    const std::optional<kit::ProxyFailure>& proxyFailure() const { return proxyFailure_; }

    // Equal when of the same kind with equal values; the values of other kinds
    // are always zero and empty, so a member-wise comparison says just that.
    friend bool operator==(const InstallerState&, const InstallerState&) = default;

    std::string description() const;

private:
    explicit InstallerState(Kind kind) : kind_(kind) {}

    Kind kind_;
    double progress_ = 0;
    double total_ = 0;
    NetworkWait networkWait_ = NetworkWait::none;
    FailedType failedType_ = FailedType::download;
    std::string message_;
    std::optional<std::uint64_t> diskSpaceNeeded_;
    std::optional<kit::ProxyFailure> proxyFailure_;
};

} // namespace engine
