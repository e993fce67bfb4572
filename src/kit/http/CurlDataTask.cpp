/*
 * Runs one request on a curl easy handle and collects the whole answer in response_. begin sets
 * the method, body, headers, timeout and callbacks, then hands the handle to the worker.
 * receiveHeader and receiveBody fill response_, and a new status line resets what came before.
 * finished, abandoned or a failed start each end in complete, which frees the handle and header
 * list before calling the completion once.
 */
#include "kit/http/CurlDataTask.h"

#include <algorithm>

namespace kit {

namespace {

bool hasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::ranges::any_of(
        headers, [&](const auto& header) { return CurlHeaderLine::sameName(header.first, name); });
}

} // namespace

CurlDataTask::CurlDataTask(HttpRequest request, std::function<void(HttpResult)> completion)
    : request_(std::move(request)), completion_(std::move(completion)) {}

void CurlDataTask::begin(CurlWorker& worker) {
    easy_ = worker.makeEasy(request_.url, errorBuffer_);
    if (!easy_) {
        complete(std::unexpected(HttpError{CURLE_OUT_OF_MEMORY, "Could not start a request"}));
        return;
    }
    CURL* easy = easy_.get();
    const bool hasBody = !request_.body.empty();
    // POST and HEAD use curl's own options. Any other method, or a GET that carries a body, is
    // sent by name, so a PUT with a body goes out as "PUT" with the body attached.
    if (request_.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else if (request_.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request_.method != "GET" || hasBody) {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
    }
    // A body is attached for every POST, even an empty one, and for any method that has one.
    const bool sendsBody = request_.method == "POST" || hasBody;
    if (sendsBody) {
        // The body lives in request_ for as long as the handle.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request_.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request_.body.size()));
    }

    curl_slist* list = nullptr;
    for (const auto& [name, value] : request_.headers) {
        // Each header becomes one "name: value" line; curl_slist_append copies the text, so the
        // temporary string may go.
        list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    if (sendsBody) {
        // The request goes out as given: without curl's form content type, and
        // without waiting for "100 Continue" before a large body.
        if (!hasHeader(request_.headers, "Content-Type")) {
            list = curl_slist_append(list, "Content-Type:");
        }
        if (!hasHeader(request_.headers, "Expect")) {
            list = curl_slist_append(list, "Expect:");
        }
    }
    // headers_ owns the list for as long as the handle uses it; complete frees both together.
    headers_.reset(list);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_.get());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlDataTask::receiveHeader);
    // The raw this pointer is what curl hands back to the static callbacks as their last argument.
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlDataTask::receiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);

    // When the worker does not take the handle, the task completes at once with an error.
    if (!worker.add(easy, shared_from_this())) {
        complete(std::unexpected(HttpError{CURLE_FAILED_INIT, "Could not start a request"}));
    }
}

size_t CurlDataTask::receiveHeader(char* data, size_t size, size_t count, void* task) {
    auto& self = *static_cast<CurlDataTask*>(task);
    // curl hands over one header line at a time as size times count bytes.
    const CurlHeaderLine line = CurlHeaderLine::parse(std::string_view(data, size * count));
    if (line.kind == CurlHeaderLine::Kind::status) {
        // Only the last head counts: the answer after redirects and "100 Continue".
        self.response_.status = line.status;
        self.response_.headers.clear();
        self.response_.body.clear();
    } else if (line.kind == CurlHeaderLine::Kind::field) {
        self.response_.headers.emplace_back(line.name, line.value);
    }
    // Returning any other count would make curl abort the transfer.
    return size * count;
}

size_t CurlDataTask::receiveBody(char* data, size_t size, size_t count, void* task) {
    static_cast<CurlDataTask*>(task)->response_.body.append(data, size * count);
    return size * count;
}

void CurlDataTask::finished(CURLcode result) {
    if (result != CURLE_OK) {
        complete(std::unexpected(HttpError{result, failureDetail().describe(result, errorBuffer_),
                                           failureDetail().proxy}));
        return;
    }
    // After a successful transfer, the status is read from curl and replaces the one taken from
    // the status line.
    long status = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    response_.status = static_cast<int>(status);
    complete(std::move(response_));
}

void CurlDataTask::abandoned() {
    complete(std::unexpected(
        HttpError{CURLE_ABORTED_BY_CALLBACK, "The request was cancelled: the HTTP client closed"}));
}

void CurlDataTask::complete(HttpResult result) {
    // The handle is out of the multi handle by now; it goes on this thread.
    easy_.reset();
    headers_.reset();
    // exchange empties completion_, so a second call to complete finds nothing to run.
    if (auto completion = std::exchange(completion_, nullptr)) {
        completion(std::move(result));
    }
}

} // namespace kit
