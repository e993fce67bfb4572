#pragma once

#include "engine/InstallerState.h"

#include <memory>

namespace engine {

// Learns of every change of the installer's state, on the main thread. The
// installer holds its delegate weakly: a delegate that is gone gets nothing.
class InstallerDelegate {
public:
    virtual void stateDidChange(const InstallerState& state) = 0;

    // Expires when the delegate is destroyed.
    std::weak_ptr<void> lifetime() const { return lifetime_; }

protected:
    InstallerDelegate() = default;
    virtual ~InstallerDelegate() = default;
    InstallerDelegate(const InstallerDelegate&) = delete;
    InstallerDelegate& operator=(const InstallerDelegate&) = delete;

private:
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

} // namespace engine
