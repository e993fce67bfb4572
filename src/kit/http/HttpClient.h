#pragma once

#include "kit/http/ProxyFailure.h"

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    // The whole exchange, connection included, must end within this time.
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::string body;
};

struct HttpError {
    int code = 0;
    std::string message;
    // Present when the proxy on the way failed.
    std::optional<ProxyFailure> proxy = std::nullopt;
    std::string description() const { return message; }
};

using HttpResult = std::expected<HttpResponse, HttpError>;

// Sends requests whose whole answer is kept in memory. The completion runs once,
// on the client's own thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request, std::function<void(HttpResult)> completion) = 0;
};

} // namespace kit
