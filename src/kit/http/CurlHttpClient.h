#pragma once

#include "kit/http/DownloadClient.h"
#include "kit/http/HttpClient.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace kit {

class CurlWorker;
class ProxyChoice;

// HTTP over libcurl: requests answered in memory and file downloads with resume
// data. One worker thread runs every transfer of the client; the calls here only
// hand work to it, so they never wait for the network.
//
// Certificates are always verified, against the system's store plus an optional
// extra authority. Redirects are followed only to HTTPS addresses. Requests go
// through the proxies the ProxyChoice names (the system's settings, or a fixed
// proxy), signing in with any scheme the proxy offers; without an answer from
// the system, the proxy variables of the environment (https_proxy, no_proxy...)
// are honoured.
class CurlHttpClient final : public HttpClient, public DownloadClient {
public:
    struct Settings {
        // The User-Agent header: a product token and version, "Name/1.2.3".
        std::string userAgent;
        // A PEM file of certificates trusted in addition to the system's store;
        // empty for none.
        std::filesystem::path extraCaFile;
        std::chrono::milliseconds connectTimeout = std::chrono::seconds(15);
        // A download that receives nothing for this long fails (with resume data).
        std::chrono::milliseconds stallTimeout = std::chrono::seconds(30);
        long maximumRedirects = 8;
        // The process's own when not set.
        std::shared_ptr<ProxyChoice> proxies;
        // How many connections one download may open to its server, once the
        // server has shown that it serves pieces of the file; 1 keeps every
        // download on one connection.
        int maximumConnections = 8;
        // Where the transfers say what they did (from the transfer thread);
        // nowhere when not set.
        std::function<void(const std::string&)> log;
    };

    explicit CurlHttpClient(Settings settings);
    // Loads libcurl and its TLS library ahead of the first client, from any
    // thread: a program can have it done while it starts.
    static void prepare();
    // Reads the certificate authorities every connection trusts ahead of the
    // first one, from any thread: a program can have it done while it starts.
    static void prepareTrust();
    // Cancels whatever still runs (downloads complete as cancelled, requests
    // with an error) and joins the worker thread.
    ~CurlHttpClient() override;

    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Why the extra CA file could not be used, if it could not. The client then
    // trusts the system's store alone.
    std::optional<std::string> extraCaFileError() const;

    // The completion runs on the worker thread. Statuses such as 404 or 503 are
    // responses, not errors: the caller decides what they mean.
    void send(HttpRequest request, std::function<void(HttpResult)> completion) override;

    // A download writes into destination + ".partial" and renames it over the
    // destination once complete. Any status other than 2xx fails it, as does an
    // empty body (except 204 and 205) or a body cut short.
    std::shared_ptr<DownloadTask> download(const std::string& url,
                                           const std::filesystem::path& destination) override;
    std::shared_ptr<DownloadTask> resume(const ResumeData& resumeData, const std::string& url,
                                         const std::filesystem::path& destination) override;

private:
    std::shared_ptr<CurlWorker> worker_;
    std::thread thread_;
};

} // namespace kit
