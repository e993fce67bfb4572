#pragma once

#include <cstdint>

#include <netinet/in.h>

namespace testing_support {

// The address of 127.0.0.1 at port.
sockaddr_in loopbackAddress(std::uint16_t port);

// A port of 127.0.0.1 that nobody listens on right now. Another process may
// take it before the server started on it does; the caller then tries another.
// Throws when the system gives none.
std::uint16_t freeLoopbackPort();

// Whether something on 127.0.0.1 accepts connections on port.
bool loopbackAccepts(std::uint16_t port);

} // namespace testing_support
