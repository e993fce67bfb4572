#pragma once

#include <cstdint>

namespace testing_support {

// A loopback port that accepts connections (into its backlog) and never answers:
// a server that hangs.
class SilentListener {
public:
    explicit SilentListener(int backlog = 128);
    ~SilentListener();

    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

} // namespace testing_support
