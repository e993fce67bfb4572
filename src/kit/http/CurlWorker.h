#pragma once

#include "kit/http/CurlFailureDetail.h"
#include "kit/http/CurlHandles.h"
#include "kit/http/CurlHeaderLine.h"
#include "kit/http/CurlHttpClient.h"
#include "kit/http/ProxyRoutes.h"
#include "kit/http/TlsTrust.h"

#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class CurlWorker;

// Loads libcurl and its TLS library and sets them up, once for the process;
// any thread. A client does it as it is made, or finds it done.
void initialiseCurl();

// One transfer driven by the worker. Apart from construction, everything here
// runs on the worker thread.
class CurlTransfer : public std::enable_shared_from_this<CurlTransfer> {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~CurlTransfer() = default;

    // Sets up the easy handle and adds it to the worker, or ends at once.
    virtual void begin(CurlWorker& worker) = 0;
    // curl has ended the transfer; its handle is already out of the multi handle.
    virtual void finished(CURLcode result) = 0;
    // The client is going away; the handle is already out of the multi handle.
    virtual void abandoned() = 0;
    // When the transfer next needs the worker even if the network stays quiet,
    // and what it does then.
    virtual std::optional<Clock::time_point> deadline() const { return std::nullopt; }
    virtual void tick(CurlWorker&, Clock::time_point) {}

    // Set by the worker right before finished() with an error.
    const CurlFailureDetail& failureDetail() const { return failureDetail_; }
    void setFailureDetail(CurlFailureDetail detail) { failureDetail_ = std::move(detail); }

private:
    CurlFailureDetail failureDetail_;
};

// The one thread of a CurlHttpClient and the multi handle it drives. Other
// threads only post work to it; curl is touched on the worker thread alone.
class CurlWorker : public std::enable_shared_from_this<CurlWorker> {
public:
    explicit CurlWorker(CurlHttpClient::Settings settings);
    ~CurlWorker();

    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Any thread. The work runs soon on the worker thread, in posting order.
    // Once the worker stops, work is refused (false) and dropped.
    bool post(std::function<void(CurlWorker&)> work);
    // Any thread. Ends the loop: posted work still runs, then every transfer is
    // abandoned.
    void stop();
    // The worker thread's body; returns after stop().
    void run();

    const CurlHttpClient::Settings& settings() const { return settings_; }
    const std::optional<std::string>& extraCaFileError() const { return tls_.extraCaFileError(); }

    // Worker thread: an easy handle with the options every transfer shares.
    // errorBuffer must hold CURL_ERROR_SIZE bytes and live as long as the handle.
    EasyHandle makeEasy(const std::string& url, char* errorBuffer);
    // What a download's transfer hands curl: the moment its request goes
    // out, each line of an answer's head and each piece of its body.
    struct DownloadCallbacks {
        curl_prereq_callback requestReady;
        curl_write_callback header;
        curl_write_callback body;
        void* data;
    };
    // Worker thread: as makeEasy, for a GET whose answer goes to callbacks.
    EasyHandle makeDownloadEasy(const std::string& url, char* errorBuffer,
                                const DownloadCallbacks& callbacks);
    // Why a transfer to url, whose handle makeEasy() gave, must not start: the
    // system's proxy settings could not be followed.
    std::optional<ProxyFailure> proxyRefusal(const std::string& url) const {
        return routes_.refusal(url);
    }
    bool add(CURL* easy, std::shared_ptr<CurlTransfer> transfer);
    void remove(CURL* easy);

private:
    bool runPosted();
    // Ticks the transfers whose deadline has come.
    void tickDue(CurlTransfer::Clock::time_point now);
    void collectFinished();
    int pollTimeout(CurlTransfer::Clock::time_point now) const;
    void abandonAll();
    // Lets go of what the worker kept for a transfer that ended with result
    // (its route, the certificates it was shown); when it failed, everything
    // the worker knows of why.
    CurlFailureDetail endTransfer(CURL* easy, CURLcode result);

    const CurlHttpClient::Settings settings_;
    TlsTrust tls_;

    std::mutex mutex_;
    CURLM* multi_ = nullptr; // written under the lock only when it is cleaned up
    bool stopping_ = false;
    std::vector<std::function<void(CurlWorker&)>> posted_;

    // Worker thread only.
    std::map<CURL*, std::shared_ptr<CurlTransfer>> active_;
    ProxyRoutes routes_;
    // Kept from one turn of the loop to the next, so that their memory is too.
    std::vector<std::function<void(CurlWorker&)>> running_;
    std::vector<std::shared_ptr<CurlTransfer>> due_;
};

} // namespace kit
