#pragma once

#include "kit/http/CurlHttpClient.h"
#include "kit/http/ProxyChoice.h"
#include "kit/http/ProxyFailure.h"

#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// OpenSSL's certificate type, without OpenSSL's headers.
struct x509_st;
struct x509_store_ctx_st;

namespace kit {

class CurlWorker;

// One line as curl hands it to a header callback: a response's status line, one
// of its fields, or the empty line that ends its head. With redirects and
// interim answers (100 Continue) one transfer sees several heads.
struct CurlHeaderLine {
    enum class Kind { status, field, end, other };

    Kind kind = Kind::other;
    int status = 0;
    std::string name;
    std::string value;

    static CurlHeaderLine parse(std::string_view line);
    // Field names compare without regard to case.
    static bool sameName(std::string_view a, std::string_view b);
    bool is(std::string_view fieldName) const {
        return kind == Kind::field && sameName(name, fieldName);
    }
};

struct EasyHandleFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleFree>;

struct HeaderListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListFree>;

// The names on the certificate a server presented, as one line each.
struct PresentedCertificate {
    std::string subject;
    std::string issuer;
};

// What the worker learnt of a failed transfer before handing it its result.
struct CurlFailureDetail {
    // The failure was the proxy's.
    std::optional<ProxyFailure> proxy;
    // The server's certificate was not trusted: the one it presented, so that a
    // person behind a proxy that re-signs connections can say what to trust.
    std::optional<PresentedCertificate> untrustedCertificate;

    // The message for a failed transfer: what failed and where, then curl's words.
    std::string describe(CURLcode result, const char* errorBuffer) const;
};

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
class CurlWorker {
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
    const std::optional<std::string>& extraCaFileError() const { return extraCaFileError_; }

    // Worker thread: an easy handle with the options every transfer shares.
    // errorBuffer must hold CURL_ERROR_SIZE bytes and live as long as the handle.
    EasyHandle makeEasy(const std::string& url, char* errorBuffer);
    bool add(CURL* easy, std::shared_ptr<CurlTransfer> transfer);
    void remove(CURL* easy);

private:
    bool runPosted();
    // Ticks the transfers whose deadline has come.
    void tickDue(CurlTransfer::Clock::time_point now);
    void collectFinished();
    int pollTimeout(CurlTransfer::Clock::time_point now) const;
    void abandonAll();
    void loadExtraCertificates();
    // The ways a transfer may take to its server, and the one it takes now.
    struct Route {
        std::string url;
        ProxyRoute ways;
        std::size_t current = 0;
        // Credentials went with the request to the current proxy.
        bool signedIn = false;
    };
    void applyWay(CURL* easy, Route& route);
    // Moves a transfer whose proxy could not be reached on to the next way of
    // its route, within the same attempt, as a browser does.
    bool tryNextWay(CURL* easy, CURLcode result);
    CurlFailureDetail inspectFailure(CURL* easy, CURLcode result, const Route* route) const;
    // Called by curl for each new TLS connection: adds the extra certificates
    // and notes the certificate the server presents.
    static CURLcode prepareTls(CURL* easy, void* sslContext, void* worker);
    static int notePresentedCertificate(int verified, x509_store_ctx_st* verification);

    const CurlHttpClient::Settings settings_;
    const std::shared_ptr<ProxyChoice> proxies_;
    std::vector<x509_st*> extraCertificates_;
    std::optional<std::string> extraCaFileError_;

    std::mutex mutex_;
    CURLM* multi_ = nullptr; // written under the lock only when it is cleaned up
    bool stopping_ = false;
    std::vector<std::function<void(CurlWorker&)>> posted_;

    // Worker thread only.
    std::map<CURL*, std::shared_ptr<CurlTransfer>> active_;
    std::map<CURL*, Route> routes_;
    // The leaf certificate each transfer's server presented in its handshake.
    std::map<CURL*, PresentedCertificate> presented_;
    // Kept from one turn of the loop to the next, so that their memory is too.
    std::vector<std::function<void(CurlWorker&)>> running_;
    std::vector<std::shared_ptr<CurlTransfer>> due_;
};

} // namespace kit
