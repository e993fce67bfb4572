#include "kit/http/CurlWorker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <csignal>
#include <limits>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <pthread.h>

namespace kit {

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

CurlHeaderLine CurlHeaderLine::parse(std::string_view line) {
    CurlHeaderLine parsed;
    const std::string_view content = trimmed(line);
    if (content.empty()) {
        parsed.kind = Kind::end;
    } else if (content.starts_with("HTTP/")) {
        // "HTTP/1.1 206 Partial Content", "HTTP/2 200": the code is the whole word
        // after the version, three digits, 100 to 999.
        const std::size_t space = content.find(' ');
        if (space != std::string_view::npos) {
            std::string_view code = content.substr(space + 1);
            code = code.substr(0, code.find(' '));
            if (code.size() == 3 && code.front() != '0' &&
                std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; })) {
                std::from_chars(code.data(), code.data() + code.size(), parsed.status);
                parsed.kind = Kind::status;
            }
        }
    } else if (const std::size_t colon = content.find(':'); colon != std::string_view::npos) {
        parsed.kind = Kind::field;
        parsed.name = trimmed(content.substr(0, colon));
        parsed.value = trimmed(content.substr(colon + 1));
    }
    return parsed;
}

bool CurlHeaderLine::sameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

CurlWorker::CurlWorker(CurlHttpClient::Settings settings)
    : settings_(std::move(settings)),
      proxies_(settings_.proxies ? settings_.proxies : ProxyChoice::shared()) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    loadExtraCertificates();
}

CurlWorker::~CurlWorker() {
    for (X509* certificate : extraCertificates_) {
        X509_free(certificate);
    }
    // Normally cleaned up by run(); this covers a worker whose thread never ran.
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
    }
}

void CurlWorker::loadExtraCertificates() {
    if (settings_.extraCaFile.empty()) {
        return;
    }
    BIO* file = BIO_new_file(settings_.extraCaFile.c_str(), "r");
    if (file == nullptr) {
        extraCaFileError_ = "Could not read the CA file " + settings_.extraCaFile.string();
        ERR_clear_error();
        return;
    }
    while (X509* certificate = PEM_read_bio_X509(file, nullptr, nullptr, nullptr)) {
        extraCertificates_.push_back(certificate);
    }
    BIO_free(file);
    // Reading stops with an "end of file" error on the queue; it is not a failure.
    ERR_clear_error();
    if (extraCertificates_.empty()) {
        extraCaFileError_ =
            "The CA file " + settings_.extraCaFile.string() + " holds no PEM certificate";
    }
}

namespace {

// The slots of a connection's TLS context that name its transfer's worker and
// easy handle. The handle is only a key into the worker's map: the context may
// outlive it.
enum class ContextSlot { worker, easy };

int contextIndex(ContextSlot slot) {
    static const int indexes[] = {
        SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr),
        SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr),
    };
    return indexes[static_cast<int>(slot)];
}

// A name as one line, "CN=localhost,O=Example". Control characters and
// separators within values are escaped, so a server's name cannot forge lines
// of the log.
std::string oneLine(const X509_NAME* name) {
    BIO* text = BIO_new(BIO_s_mem());
    if (text == nullptr) {
        return {};
    }
    X509_NAME_print_ex(text, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long size = BIO_get_mem_data(text, &data);
    std::string line(data != nullptr && size > 0 ? std::string(data, size) : std::string());
    BIO_free(text);
    return line;
}

} // namespace

CURLcode CurlWorker::prepareTls(CURL* easy, void* sslContext, void* worker) {
    auto* context = static_cast<SSL_CTX*>(sslContext);
    auto* self = static_cast<CurlWorker*>(worker);
    // curl has loaded the system's store into the context by now; these are
    // trusted in addition to it.
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    for (X509* certificate : self->extraCertificates_) {
        // A certificate already in the store (curl may share one store between
        // connections) is not an error.
        X509_STORE_add_cert(store, certificate);
    }
    ERR_clear_error();
    // The verification itself stays as curl set it: the callback only looks.
    SSL_CTX_set_ex_data(context, contextIndex(ContextSlot::worker), self);
    SSL_CTX_set_ex_data(context, contextIndex(ContextSlot::easy), easy);
    SSL_CTX_set_verify(context, SSL_CTX_get_verify_mode(context),
                       &CurlWorker::notePresentedCertificate);
    return CURLE_OK;
}

int CurlWorker::notePresentedCertificate(int verified, X509_STORE_CTX* verification) {
    auto* connection = static_cast<SSL*>(
        X509_STORE_CTX_get_ex_data(verification, SSL_get_ex_data_X509_STORE_CTX_idx()));
    const SSL_CTX* context = connection != nullptr ? SSL_get_SSL_CTX(connection) : nullptr;
    auto* self = context != nullptr ? static_cast<CurlWorker*>(SSL_CTX_get_ex_data(
                                          context, contextIndex(ContextSlot::worker)))
                                    : nullptr;
    // Called for each certificate of the chain; the one being verified is
    // always the server's own.
    if (const X509* leaf = X509_STORE_CTX_get0_cert(verification); self != nullptr && leaf) {
        auto* easy =
            static_cast<CURL*>(SSL_CTX_get_ex_data(context, contextIndex(ContextSlot::easy)));
        // Only a transfer still in flight is noted; a handle that is gone may
        // share its address with a later one.
        if (self->active_.contains(easy)) {
            self->presented_[easy] = {oneLine(X509_get_subject_name(leaf)),
                                      oneLine(X509_get_issuer_name(leaf))};
        }
    }
    return verified;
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
            routes_.erase(easy);
            presented_.erase(easy);
            continue;
        }
        if (result != CURLE_OK && tryNextWay(easy, result)) {
            continue;
        }
        const std::shared_ptr<CurlTransfer> transfer = found->second;
        active_.erase(found);
        const auto route = routes_.extract(easy);
        const auto presented = presented_.extract(easy);
        if (result == CURLE_OK && route) {
            const Route& taken = route.mapped();
            proxies_->noteCarried(taken.url, taken.ways[taken.current]);
        } else if (result != CURLE_OK) {
            CurlFailureDetail detail =
                inspectFailure(easy, result, route ? &route.mapped() : nullptr);
            if (result == CURLE_PEER_FAILED_VERIFICATION && presented) {
                detail.untrustedCertificate = presented.mapped();
            }
            transfer->setFailureDetail(std::move(detail));
        }
        transfer->finished(result);
    }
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
        transfer->abandoned();
    }
    routes_.clear();
    presented_.clear();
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
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &CurlWorker::prepareTls);
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, this);
    // A proxy from the environment signs in with whatever scheme it offers.
    curl_easy_setopt(handle, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
    if (auto ways = proxies_->routeFor(url); ways && !ways->empty()) {
        Route& route = routes_[handle];
        route = Route{url, std::move(*ways)};
        applyWay(handle, route);
    } else {
        // An address reused from a handle that was never added.
        routes_.erase(handle);
    }
    return easy;
}

bool CurlWorker::add(CURL* easy, std::shared_ptr<CurlTransfer> transfer) {
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        return false;
    }
    active_.emplace(easy, std::move(transfer));
    return true;
}

void CurlWorker::remove(CURL* easy) {
    curl_multi_remove_handle(multi_, easy);
    active_.erase(easy);
    routes_.erase(easy);
    presented_.erase(easy);
}

void CurlWorker::applyWay(CURL* easy, Route& route) {
    const auto& way = route.ways[route.current];
    route.signedIn = false;
    if (!way) {
        // Straight to the server, whatever the environment says.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        return;
    }
    // The address without credentials: they go as options of their own.
    curl_easy_setopt(easy, CURLOPT_PROXY, way->displayName().c_str());
    if (const auto credentials = proxies_->credentialsFor(*way)) {
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, credentials->user.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, credentials->password.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
        route.signedIn = true;
    } else {
        // Without a user name only Kerberos can sign in, with the ticket the
        // person already holds.
        curl_easy_setopt(easy, CURLOPT_PROXYUSERPWD, ":");
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_NEGOTIATE));
    }
}

namespace {

// The proxy could not be reached at all: nothing came back from the server.
bool proxyUnreachable(CURL* easy, CURLcode result) {
    long connectCode = 0;
    long responseCode = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
    if (connectCode != 0 || responseCode != 0) {
        return false;
    }
    switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return true;
    case CURLE_PROXY: {
        long proxyError = CURLPX_OK;
        curl_easy_getinfo(easy, CURLINFO_PROXY_ERROR, &proxyError);
        // The SOCKS proxy answered but would not sign in or connect: another
        // proxy is not tried for that.
        return proxyError != CURLPX_USER_REJECTED && proxyError != CURLPX_NO_AUTH &&
               proxyError != CURLPX_REQUEST_FAILED && proxyError != CURLPX_RESOLVE_HOST &&
               proxyError != CURLPX_REPLY_NOT_ALLOWED &&
               proxyError != CURLPX_REPLY_CONNECTION_REFUSED &&
               proxyError != CURLPX_REPLY_HOST_UNREACHABLE &&
               proxyError != CURLPX_REPLY_NETWORK_UNREACHABLE &&
               proxyError != CURLPX_REPLY_GENERAL_SERVER_FAILURE &&
               proxyError != CURLPX_REPLY_TTL_EXPIRED;
    }
    default:
        return false;
    }
}

} // namespace

bool CurlWorker::tryNextWay(CURL* easy, CURLcode result) {
    const auto found = routes_.find(easy);
    if (found == routes_.end()) {
        return false;
    }
    Route& route = found->second;
    const auto& way = route.ways[route.current];
    if (!way || route.current + 1 >= route.ways.size() || !proxyUnreachable(easy, result)) {
        return false;
    }
    const auto& next = route.ways[route.current + 1];
    proxies_->log("Could not reach the proxy " + way->displayName() + " (" +
                  curl_easy_strerror(result) + "); trying " +
                  (next ? "the proxy " + next->displayName() : std::string("without a proxy")));
    ++route.current;
    applyWay(easy, route);
    return curl_multi_add_handle(multi_, easy) == CURLM_OK;
}

CurlFailureDetail CurlWorker::inspectFailure(CURL* easy, CURLcode result,
                                             const Route* route) const {
    CurlFailureDetail detail;
    if (route == nullptr || !route->ways[route->current]) {
        return detail;
    }
    const ProxyAddress& proxy = *route->ways[route->current];
    ProxyFailure failure;
    failure.proxy = proxy.displayName();
    failure.endpoint = proxy.endpoint();
    long connectCode = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
    long proxyError = CURLPX_OK;
    if (result == CURLE_PROXY) {
        curl_easy_getinfo(easy, CURLINFO_PROXY_ERROR, &proxyError);
    }
    const auto signIn = [&] {
        return route->signedIn ? ProxyFailure::Kind::signInRefused
                               : ProxyFailure::Kind::signInRequired;
    };
    if (connectCode == 407 || connectCode == 401) {
        // Some proxies (tinyproxy) refuse a wrong password with 401.
        failure.kind = signIn();
        failure.status = static_cast<int>(connectCode);
    } else if (connectCode >= 300) {
        failure.kind = ProxyFailure::Kind::connectionRefused;
        failure.status = static_cast<int>(connectCode);
    } else if (proxyError == CURLPX_USER_REJECTED || proxyError == CURLPX_NO_AUTH) {
        failure.kind = signIn();
    } else if (result == CURLE_PROXY && !proxyUnreachable(easy, result)) {
        failure.kind = ProxyFailure::Kind::connectionRefused;
    } else if (proxyUnreachable(easy, result)) {
        failure.kind = ProxyFailure::Kind::unreachable;
    } else {
        return detail;
    }
    detail.proxy = std::move(failure);
    return detail;
}

std::string CurlFailureDetail::describe(CURLcode result, const char* errorBuffer) const {
    std::string text =
        errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(result);
    if (proxy) {
        text = proxy->description() + ": " + text;
    }
    if (untrustedCertificate) {
        text = "The server's certificate could not be verified (subject " +
               untrustedCertificate->subject + ", issuer " + untrustedCertificate->issuer +
               "): " + text;
    }
    return text;
}

} // namespace kit
