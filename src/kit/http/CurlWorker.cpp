#include "kit/http/CurlWorker.h"

#include <algorithm>
#include <csignal>
#include <limits>
#include <pthread.h>

namespace kit {

namespace {

// curl is told not to touch signals (the process has other threads), and
// OpenSSL writes to sockets with plain write(): a peer that closes early would
// raise SIGPIPE and end the process. Blocked on this thread, it only makes the
// write fail.
void blockBrokenPipeSignal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

} // namespace

CurlWorker::CurlWorker(CurlHttpClient::Settings settings)
    : settings_(std::move(settings)), tls_(settings_.extraCaFile),
      routes_(settings_.proxies ? settings_.proxies : ProxyChoice::shared()) {
    initialiseCurl();
    multi_ = curl_multi_init();
}

CurlWorker::~CurlWorker() {
    // Normally cleaned up by run(); this covers a worker whose thread never ran.
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
    }
}

bool CurlWorker::post(std::function<void(CurlWorker&)> work) {
    std::lock_guard lock(mutex_);
    if (stopping_ || multi_ == nullptr) {
        return false;
    }
    posted_.push_back(std::move(work));
    // The wakeup is remembered, so work posted while the worker is busy is seen
    // at its next poll.
    curl_multi_wakeup(multi_);
    return true;
}

void CurlWorker::stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (multi_ != nullptr) {
        curl_multi_wakeup(multi_);
    }
}

void CurlWorker::run() {
    blockBrokenPipeSignal();
    while (!runPosted()) {
        int running = 0;
        curl_multi_perform(multi_, &running);
        collectFinished();
        tickDue(CurlTransfer::Clock::now());
        curl_multi_poll(multi_, nullptr, 0, pollTimeout(CurlTransfer::Clock::now()), nullptr);
    }
    // Work posted before stop() still runs (a cancellation must get its answer),
    // then whatever is left is abandoned.
    runPosted();
    abandonAll();
    CURLM* multi;
    {
        // Under the lock, so no other thread is inside curl_multi_wakeup.
        std::lock_guard lock(mutex_);
        multi = multi_;
        multi_ = nullptr;
    }
    curl_multi_cleanup(multi);
}

bool CurlWorker::runPosted() {
    // Runs once per TLS record of a download: nothing is allocated when nothing
    // was posted.
    bool stopping;
    {
        std::lock_guard lock(mutex_);
        running_.swap(posted_);
        stopping = stopping_;
    }
    for (auto& item : running_) {
        item(*this);
    }
    running_.clear();
    return stopping;
}

void CurlWorker::tickDue(CurlTransfer::Clock::time_point now) {
    // A transfer may end itself in its tick; the copy keeps the loop valid.
    due_.clear();
    for (const auto& [easy, transfer] : active_) {
        if (const auto deadline = transfer->deadline(); deadline && *deadline <= now) {
            due_.push_back(transfer);
        }
    }
    for (const auto& transfer : due_) {
        transfer->tick(*this, now);
    }
    due_.clear();
}

void CurlWorker::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message is gone once its handle is removed.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(multi_, easy);
        const auto found = active_.find(easy);
        if (found == active_.end()) {
            routes_.forget(easy);
            tls_.forget(easy);
            continue;
        }
        if (result != CURLE_OK && routes_.moveOn(easy, result)) {
            if (curl_multi_add_handle(multi_, easy) == CURLM_OK) {
                continue;
            }
        }
        const std::shared_ptr<CurlTransfer> transfer = found->second;
        active_.erase(found);
        auto detail = endTransfer(easy, result);
        if (result != CURLE_OK) {
            transfer->setFailureDetail(std::move(detail));
        }
        transfer->finished(result);
    }
}

CurlFailureDetail CurlWorker::endTransfer(CURL* easy, CURLcode result) {
    CurlFailureDetail detail;
    const std::string proxy = routes_.currentProxy(easy);
    detail.proxy = routes_.finish(easy, result);
    if (const auto presented = tls_.forget(easy);
        presented && result == CURLE_PEER_FAILED_VERIFICATION) {
        detail.untrustedCertificate = presented;
        // Through an HTTPS proxy, the proxy's handshake comes first; when its
        // certificate is refused, the server's is never seen.
        long proxyVerification = 0;
        curl_easy_getinfo(easy, CURLINFO_PROXY_SSL_VERIFYRESULT, &proxyVerification);
        if (proxyVerification != 0) {
            detail.untrustedProxy = proxy;
        }
        // A tunnel through a proxy was up, so the certificate refused came
        // through it, and a proxy that inspects encrypted connections made it.
        long tunnelAnswer = 0;
        curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &tunnelAnswer);
        if (proxyVerification == 0 && tunnelAnswer / 100 == 2) {
            detail.tunnellingProxy = proxy;
        }
    }
    return detail;
}

int CurlWorker::pollTimeout(CurlTransfer::Clock::time_point now) const {
    // curl shortens the wait for its own timers, and post() and stop() wake
    // the poll: with nothing in flight the worker sleeps until then, so an
    // idle program does not wake up for nothing.
    if (active_.empty()) {
        return std::numeric_limits<int>::max();
    }
    // Ours (stalls, progress reports) are covered here, and a transfer keeps
    // the loop alive at least once a second.
    auto until = now + std::chrono::seconds(1);
    for (const auto& [easy, transfer] : active_) {
        if (const auto deadline = transfer->deadline()) {
            until = std::min(until, *deadline);
        }
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now);
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
}

void CurlWorker::abandonAll() {
    auto transfers = std::move(active_);
    active_.clear();
    for (const auto& [easy, transfer] : transfers) {
        curl_multi_remove_handle(multi_, easy);
        tls_.forget(easy);
        transfer->abandoned();
    }
    routes_.clear();
}

EasyHandle CurlWorker::makeEasy(const std::string& url, char* errorBuffer) {
    EasyHandle easy(curl_easy_init());
    if (!easy) {
        return easy;
    }
    CURL* handle = easy.get();
    errorBuffer[0] = '\0';
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // A redirect must not downgrade the transfer to plain HTTP.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, settings_.maximumRedirects);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings_.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Through a proxy, the CONNECT answer is not the server's response.
    curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, 1L);
    if (!settings_.userAgent.empty()) {
        curl_easy_setopt(handle, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    }
    tls_.prepare(handle);
    routes_.route(handle, url);
    return easy;
}

EasyHandle CurlWorker::makeDownloadEasy(const std::string& url, char* errorBuffer,
                                        const DownloadCallbacks& callbacks) {
    // curl's receive buffer: large pieces of the body, fewer calls to write them.
    constexpr long receiveBufferSize = 256 * 1024;
    EasyHandle easy = makeEasy(url, errorBuffer);
    if (!easy) {
        return easy;
    }
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, receiveBufferSize);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, callbacks.requestReady);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, callbacks.data);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, callbacks.header);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, callbacks.data);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, callbacks.body);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, callbacks.data);
    return easy;
}

bool CurlWorker::add(CURL* easy, std::shared_ptr<CurlTransfer> transfer) {
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        return false;
    }
    active_.emplace(easy, std::move(transfer));
    tls_.watch(easy);
    return true;
}

void CurlWorker::remove(CURL* easy) {
    curl_multi_remove_handle(multi_, easy);
    active_.erase(easy);
    routes_.forget(easy);
    tls_.forget(easy);
}

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace kit
