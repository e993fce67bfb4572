/*
 * Stands in for an analytics endpoint on a loopback HTTPS port: the server answers every request
 * with 204, and the collector reads back what the server received. events() parses each recorded
 * request body as JSON and flattens its "events" array, in arrival order. names() and waitFor()
 * are built on events(), so each call parses everything received again. everythingReceived() gives
 * the raw requests for a failure message.
 */
#include "e2e/support/AnalyticsCollector.h"

#include <algorithm>
#include <regex>
#include <thread>

namespace e2e {

std::optional<std::uint16_t> AnalyticsCollector::loopbackPort(const std::string& origin) {
    const std::regex loopback(R"(https://(localhost|127\.0\.0\.1):(\d+))");
    std::smatch match;
    if (!std::regex_match(origin, match, loopback)) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(std::stoi(match[2]));
}

AnalyticsCollector::AnalyticsCollector(std::uint16_t port)
    : server_([port] {
          testing_support::TestHttpsServer::Options options;
          options.port = port;
          return options;
      }()) {
    // Every request gets an empty 204, whatever its target or body.
    server_.setHandler([](const testing_support::TestHttpsServer::Request&) {
        testing_support::TestHttpsServer::Response response;
        response.status = 204;
        return response;
    });
}

std::vector<AnalyticsCollector::Event> AnalyticsCollector::events() const {
    std::vector<Event> events;
    for (const auto& request : server_.requests()) {
        // Parsing without exceptions turns a body that is not JSON into a discarded value, so such
        // a request is skipped instead of aborting the scan.
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.contains("events")) {
            continue;
        }
        for (const auto& event : body["events"]) {
            // An event without "name" gets an empty name and one without "params" gets an empty
            // object; each event carries a copy of its whole request body.
            events.push_back(Event{event.value("name", ""),
                                   event.value("params", nlohmann::json::object()), body,
                                   request.target});
        }
    }
    return events;
}

std::vector<std::string> AnalyticsCollector::names() const {
    std::vector<std::string> names;
    for (const auto& event : events()) {
        names.push_back(event.name);
    }
    return names;
}

// Each request becomes "METHOD target", its header lines, an empty line and then the body.
std::string AnalyticsCollector::everythingReceived() const {
    std::string text;
    for (const auto& request : server_.requests()) {
        text += request.method + " " + request.target + "\n";
        for (const auto& [name, value] : request.headers) {
            text += name + ": " + value + "\n";
        }
        text += "\n" + request.body + "\n";
    }
    return text;
}

bool AnalyticsCollector::waitFor(const std::string& name, const nlohmann::json& params,
                                 std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The do-while checks at least once, so a zero timeout still sees events already received.
    do {
        const auto all = events();
        const bool found = std::ranges::any_of(all, [&](const Event& event) {
            // The params act as a subset: {"step":"done"} matches an event whose params are
            // {"step":"done","n":3}, and the default empty object matches any event of that name.
            return event.name == name && std::ranges::all_of(params.items(), [&](const auto& item) {
                       return event.params.contains(item.key()) &&
                              event.params[item.key()] == item.value();
                   });
        });
        if (found) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

} // namespace e2e
