/*
 * Checks whether the PAC file that the desktop settings name can be read. A file URL is opened
 * locally, and an http or https URL is fetched with curl directly, with a time limit and a size
 * cap. PacFileCheck's call operator gets the address from an injected source and hands it to an
 * injected reader. Any reason the reader returns becomes a pacUnreadable ProxyFailure, with
 * credentials stripped from the address. The default constructor connects desktopPacUrl and
 * readPacFile with a 5 second limit.
 */
#include "kit/http/PacFileCheck.h"

#include "kit/PosixError.h"
#include "kit/http/CurlHandles.h"
#include "kit/http/DesktopPacSetting.h"

#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <curl/curl.h>
#include <fstream>

namespace kit {

namespace {

constexpr std::chrono::seconds pacTimeout{5};
// A PAC file is a small script; past this much, what came is enough to know
// that it can be read.
constexpr std::size_t enoughBytes = 1024 * 1024;

// The running total lives in fetchPacFile. For example, once it passes 1,048,576 bytes, the
// callback returns 0 and curl ends with CURLE_WRITE_ERROR, which fetchPacFile accepts as success.
std::size_t countBytes(char*, std::size_t size, std::size_t count, void* total) {
    auto& received = *static_cast<std::size_t*>(total);
    received += size * count;
    // Returning less than was given ends the transfer.
    return received > enoughBytes ? 0 : size * count;
}

std::optional<std::string> readLocalPacFile(const QUrl& url) {
    const std::string path = url.toLocalFile().toStdString();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return PosixError::fromErrno(errno).description();
    }
    // Reading a single byte tells an empty file from a readable one without loading the whole
    // script.
    char first = 0;
    if (!file.get(first)) {
        return std::string("the file is empty");
    }
    return std::nullopt;
}

std::optional<std::string> fetchPacFile(const std::string& url, std::chrono::milliseconds timeout) {
    EasyHandle easy(curl_easy_init());
    if (!easy) {
        return std::string("could not start a request");
    }
    std::size_t received = 0;
    char error[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    // Stops curl from using signals for its timeouts, which a program with several threads needs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Redirects are limited to http and https as well, so a redirect cannot lead to file: or to
    // another scheme.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    // The PAC file says which proxy to take; it is fetched without one.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &countBytes);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &received);
    const CURLcode result = curl_easy_perform(handle);
    // A write error only counts as success when it came from the size cap in countBytes.
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && received > enoughBytes)) {
        // curl's error buffer gives the detailed message, and the generic text for the code is
        // used only when it is empty.
        return std::string(error[0] != '\0' ? error : curl_easy_strerror(result));
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // After redirects, this is the status of the last answer. For example, a 404 gives "the server
    // answered with status 404".
    if (status < 200 || status > 299) {
        return "the server answered with status " + std::to_string(status);
    }
    // A 2xx answer with no body, such as a 204, still fails.
    if (received == 0) {
        return std::string("the file is empty");
    }
    return std::nullopt;
}

} // namespace

std::string withoutCredentials(const std::string& url) {
    // Taken apart by hand: a URL parser reads "ann:s3cret@host/proxy.pac", a
    // setting typed without its scheme, as scheme "ann" and keeps the rest.
    const auto scheme = url.find("://");
    const std::size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t authorityEnd = std::min(url.find_first_of("/?#", authority), url.size());
    // The search goes backward from the authority's last character, so an '@' in the path or query
    // is never taken. It finds the last '@', so a password that contains '@' is removed whole.
    const auto at = url.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    // With no '@' inside the authority, the URL is returned unchanged.
    if (at == std::string::npos || at < authority) {
        return url;
    }
    return url.substr(0, authority) + url.substr(at + 1);
}

std::optional<std::string> readPacFile(const std::string& url, std::chrono::milliseconds timeout) {
    const QUrl parsed(QString::fromStdString(url));
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        return readLocalPacFile(parsed);
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return fetchPacFile(url, timeout);
    }
    return std::string("the address is neither file, http nor https");
}

PacFileCheck::PacFileCheck()
    : PacFileCheck(&desktopPacUrl,
                   [](const std::string& url) { return readPacFile(url, pacTimeout); }) {}

PacFileCheck::PacFileCheck(std::function<std::optional<std::string>()> desktopPacUrl, Reader reader)
    : desktopPacUrl_(std::move(desktopPacUrl)), reader_(std::move(reader)) {}

std::optional<ProxyFailure> PacFileCheck::operator()() const {
    // An empty source function counts as no PAC file named.
    const auto url = desktopPacUrl_ ? desktopPacUrl_() : std::nullopt;
    if (!url) {
        return std::nullopt;
    }
    // The reader returns a reason when the file cannot be read, and nullopt when it can.
    auto why = reader_(*url);
    if (!why) {
        return std::nullopt;
    }
    ProxyFailure failure;
    failure.kind = ProxyFailure::Kind::pacUnreadable;
    // The failure names the address without any user or password it held.
    failure.proxy = withoutCredentials(*url);
    failure.reason = std::move(*why);
    return failure;
}

} // namespace kit
