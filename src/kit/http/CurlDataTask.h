#pragma once

#include "kit/http/CurlWorker.h"
#include "kit/http/HttpClient.h"

#include <functional>

namespace kit {

// A request whose whole answer is kept in memory. The completion runs once, on
// the worker thread: with the response, whatever its status, or with curl's
// error.
class CurlDataTask final : public CurlTransfer {
public:
    CurlDataTask(HttpRequest request, std::function<void(HttpResult)> completion);

    void begin(CurlWorker& worker) override;
    void finished(CURLcode result) override;
    void abandoned() override;

private:
    static size_t receiveHeader(char* data, size_t size, size_t count, void* task);
    static size_t receiveBody(char* data, size_t size, size_t count, void* task);
    void complete(HttpResult result);

    HttpRequest request_;
    std::function<void(HttpResult)> completion_;
    EasyHandle easy_;
    HeaderList headers_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    HttpResponse response_;
};

} // namespace kit
