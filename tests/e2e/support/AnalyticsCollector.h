#pragma once

#include "support/TestHttpsServer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The Measurement Protocol endpoint of a test build, on the loopback port its
// analytics origin names: it answers every request with 204 and keeps the
// events it is sent.
class AnalyticsCollector {
public:
    struct Event {
        std::string name;
        nlohmann::json params;
        // The whole request body.
        nlohmann::json body;
        std::string target;
    };

    // The port of an origin such as "https://localhost:18445"; none for an
    // origin off loopback.
    static std::optional<std::uint16_t> loopbackPort(const std::string& origin);

    // Listens at once. Throws when the port is taken.
    explicit AnalyticsCollector(std::uint16_t port);

    // The authority the server's certificate comes from.
    const std::filesystem::path& caFile() const { return server_.caFile(); }

    // Every event received so far, in the order the requests arrived.
    std::vector<Event> events() const;
    std::vector<std::string> names() const;
    // Every request received so far as it came, one after the other: the
    // request line's target, the header fields and the body.
    std::string everythingReceived() const;
    // Waits until an event of that name with at least these parameters has
    // arrived; false when none comes in time.
    bool waitFor(const std::string& name, const nlohmann::json& params = nlohmann::json::object(),
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

private:
    testing_support::TestHttpsServer server_;
};

} // namespace e2e
