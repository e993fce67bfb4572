/*
 * Runs an HTTPS server on the loopback interface with a throwaway certificate authority whose
 * certificate goes to ca.pem for clients to trust. The constructor makes or shares the authority,
 * issues a localhost certificate, binds the listener and starts the acceptor thread; the acceptor
 * starts one thread per connection, which reads requests, records them, asks the handler and
 * writes the answer with whatever range, throttle, stall, reset or early close the response asks
 * for. mutex_ guards the handler, the recorded requests, the connection list and stopping_; stop()
 * sets stopping_, wakes every thread and joins them.
 */
#include "support/TestHttpsServer.h"

#include "support/TestFolders.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

namespace {

// ERR_get_error takes the earliest error queued on this thread, and its text is appended only when
// there is one.
[[noreturn]] void fail(const std::string& what) {
    const unsigned long code = ERR_get_error();
    std::string message = "TestHttpsServer: " + what;
    if (code != 0) {
        char text[256] = "";
        ERR_error_string_n(code, text, sizeof text);
        message += std::string(": ") + text;
    }
    throw std::runtime_error(message);
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertificatePtr = std::unique_ptr<X509, CertificateFree>;

// The context names the issuer so that keyid:always and hash can be computed from its key; the
// extension is freed here whether or not it was added.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    const bool added = extension != nullptr && X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    if (!added) {
        fail(std::string("cannot add the extension ") + value);
    }
}

// A certificate for key, issued by issuer (self-signed when there is none).
CertificatePtr makeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer,
                               EVP_PKEY* issuerKey) {
    CertificatePtr certificate(X509_new());
    X509* self = certificate.get();
    X509_set_version(self, 2);
    // Random serials, so that two authorities made in one run never look alike.
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial a positive 16-byte integer whose encoding needs no
    // leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(self));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(self), -60 * 60);
    X509_gmtime_adj(X509_getm_notAfter(self), 7 * 24 * 60 * 60);
    X509_set_pubkey(self, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(self), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    // Without an issuer the certificate names and signs itself; with one it takes the issuer's
    // subject as its issuer name.
    X509* signer = issuer != nullptr ? issuer : self;
    X509_set_issuer_name(self, X509_get_subject_name(signer));
    if (issuer == nullptr) {
        addExtension(self, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(self, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(self, signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(self, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(self, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(self, signer, NID_ext_key_usage, "serverAuth");
        addExtension(self, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
        addExtension(self, signer, NID_subject_key_identifier, "hash");
        addExtension(self, signer, NID_authority_key_identifier, "keyid:always");
    }
    if (X509_sign(self, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) == 0) {
        fail("cannot sign the certificate for " + commonName);
    }
    return certificate;
}

KeyPtr makeKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) {
        fail("cannot make a key");
    }
    return key;
}

// Writes that fail on a closed connection must return an error, not kill the
// test process: SIGPIPE is blocked on the server's threads.
void blockBrokenPipeSignal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    // The mask is per thread, so the acceptor and each connection thread call this first.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Different lengths compare unequal; chars pass through unsigned char because tolower of a
    // negative value is undefined.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::size_t> parseNumber(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Accepts only a whole run of digits that fits size_t: "", "12a", "-1", " 5" and an
    // overflowing value all give nullopt.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> headerIn(const TestHttpsServer::Headers& headers,
                                    std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

const char* reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 205:
        return "Reset Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

bool writeAll(SSL* ssl, std::string_view bytes) {
    while (!bytes.empty()) {
        // Pieces of at most 64 KiB keep the count within int, and a short write loops for the
        // rest.
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 16));
        const int written = SSL_write(ssl, bytes.data(), chunk);
        // Fails on a closed or shut-down connection; SIGPIPE is blocked, so this returns instead
        // of ending the process.
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reads one request from the connection; buffer keeps what arrived beyond it
// (a client may send the next request right behind).
std::optional<TestHttpsServer::Request> readRequest(SSL* ssl, std::string& buffer) {
    const auto receive = [&] {
        char chunk[16384];
        const int received = SSL_read(ssl, chunk, sizeof chunk);
        if (received <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(received));
        return true;
    };
    std::size_t headEnd;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        // A head that grows past 1 MiB, or a connection that ends first, gives nullopt and so ends
        // the connection.
        if (buffer.size() > (1 << 20) || !receive()) {
            return std::nullopt;
        }
    }
    TestHttpsServer::Request request;
    std::string_view head(buffer.data(), headEnd);
    const std::size_t lineEnd = std::min(head.find("\r\n"), head.size());
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    // For "GET /file HTTP/1.1" the method is GET and the target /file; a line with fewer than two
    // spaces is refused.
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) {
        return std::nullopt;
    }
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // The head stops before the blank line, so its last line has no CRLF and min keeps the removal
    // within the view.
    head.remove_prefix(std::min(lineEnd + 2, head.size()));
    while (!head.empty()) {
        const std::size_t end = std::min(head.find("\r\n"), head.size());
        const std::string_view line = head.substr(0, end);
        if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            request.headers.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
        }
        head.remove_prefix(std::min(end + 2, head.size()));
    }
    // The head is parsed first because head and requestLine view buffer's bytes; erasing drops the
    // head and its blank line.
    buffer.erase(0, headEnd + 4);

    if (auto expect = request.header("Expect");
        expect && equalsIgnoringCase(*expect, "100-continue")) {
        // Answering before the body is read lets a client that waits for 100 Continue send it.
        writeAll(ssl, "HTTP/1.1 100 Continue\r\n\r\n");
    }
    const std::size_t length =
        parseNumber(request.header("Content-Length").value_or("0")).value_or(0);
    while (buffer.size() < length) {
        if (!receive()) {
            return std::nullopt;
        }
    }
    request.body = buffer.substr(0, length);
    buffer.erase(0, length);
    return request;
}

// Turns response into the answer to a range request, when it honours ranges.
void applyRange(const TestHttpsServer::Request& request, TestHttpsServer::Response& response) {
    const auto range = request.header("Range");
    // Only a bytes= range is handled; any other Range header leaves the response as the handler
    // made it.
    if (!range || !range->starts_with("bytes=")) {
        return;
    }
    if (const auto validator = request.header("If-Range")) {
        const auto etag = headerIn(response.headers, "ETag");
        const auto lastModified = headerIn(response.headers, "Last-Modified");
        const bool strongEtagMatches = etag && !etag->starts_with("W/") && *etag == *validator;
        // The range applies only if a strong ETag equals the validator or Last-Modified does; a
        // weak W/ ETag never matches.
        if (!strongEtagMatches && lastModified != validator) {
            return; // the representation changed: the whole of it
        }
    }
    const std::string_view rangeText = std::string_view(*range).substr(6);
    const std::size_t dash = rangeText.find('-');
    if (dash == std::string_view::npos) {
        return;
    }
    // A suffix range such as bytes=-500 has no first number and is answered in full.
    const auto first = parseNumber(rangeText.substr(0, dash));
    const auto last = rangeText.substr(dash + 1).empty() ? std::optional<std::size_t>()
                                                         : parseNumber(rangeText.substr(dash + 1));
    const std::size_t size = response.body.size();
    if (!first || (last && *last < *first)) {
        return;
    }
    if (*first >= size) {
        response.status = 416;
        response.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        response.body.clear();
        return;
    }
    // For a 1000-byte body, bytes=200- and bytes=200-5000 both give 206, Content-Range bytes
    // 200-999/1000 and 800 bytes of body.
    const std::size_t end = std::min(last.value_or(size - 1), size - 1);
    response.status = 206;
    response.headers.emplace_back("Content-Range", "bytes " + std::to_string(*first) + "-" +
                                                       std::to_string(end) + "/" +
                                                       std::to_string(size));
    response.body = response.body.substr(*first, end - *first + 1);
}

} // namespace

// Held by shared_ptr, so a server built with sameAuthorityAs signs with the same key, its clients
// trust the same certificate, and the authority outlives the server it came from.
struct TestHttpsServer::Authority {
    KeyPtr key;
    CertificatePtr certificate;
};

// socket and finished are read and written under mutex_; the object lives on the heap, so the
// serving thread's reference stays valid as connections_ grows.
struct TestHttpsServer::Connection {
    int socket = -1;
    bool finished = false;
    std::thread thread;
};

std::optional<std::string> TestHttpsServer::Request::header(std::string_view name) const {
    return headerIn(headers, name);
}

TestHttpsServer::TestHttpsServer() : TestHttpsServer(Options{}) {}

TestHttpsServer::TestHttpsServer(Options options) {
    if (options.sameAuthorityAs != nullptr) {
        authority_ = options.sameAuthorityAs->authority_;
    } else {
        auto authority = std::make_shared<Authority>();
        authority->key = makeKey();
        authority->certificate =
            makeCertificate(authority->key.get(), "Throwaway Test Authority", nullptr, nullptr);
        authority_ = std::move(authority);
    }
    std::filesystem::path folder = options.folder;
    if (folder.empty()) {
        folder = makeTemporaryFolder("https-server");
    }
    caFile_ = folder / "ca.pem";
    if (FILE* file = std::fopen(caFile_.c_str(), "w")) {
        const bool written = PEM_write_X509(file, authority_->certificate.get()) == 1;
        if (std::fclose(file) != 0 || !written) {
            fail("cannot write " + caFile_.string());
        }
    } else {
        fail("cannot create " + caFile_.string());
    }

    const KeyPtr key = makeKey();
    const CertificatePtr certificate = makeCertificate(
        key.get(), "localhost", authority_->certificate.get(), authority_->key.get());
    // The context takes its own references to the certificate and key, so the locals may be freed
    // when the constructor ends.
    context_ = SSL_CTX_new(TLS_server_method());
    if (context_ == nullptr || SSL_CTX_use_certificate(context_, certificate.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context_, key.get()) != 1) {
        fail("cannot set up TLS");
    }

    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(options.port);
    socklen_t length = sizeof address;
    const int reuse = 1;
    if (listener_ >= 0) {
        // Lets a fixed options.port be bound again soon after an earlier server on it closed; with
        // port 0 the system picks one and getsockname reads it back.
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    }
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 64) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail(std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno));
    }
    port_ = ntohs(address.sin_port);
    // The acceptor polls this descriptor next to the listener, and stop() writes to it to end the
    // poll.
    wakeup_ = eventfd(0, EFD_CLOEXEC);
    if (wakeup_ < 0) {
        fail(std::string("cannot make an event descriptor: ") + std::strerror(errno));
    }
    // Started last, once every descriptor and the context exist, so a throw above leaves no thread
    // running.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpsServer::~TestHttpsServer() {
    stop();
    if (listener_ >= 0) {
        close(listener_);
    }
    if (wakeup_ >= 0) {
        close(wakeup_);
    }
    SSL_CTX_free(context_);
}

void TestHttpsServer::setHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::string TestHttpsServer::url(std::string_view target, std::string_view host) const {
    return "https://" + std::string(host) + ":" + std::to_string(port_) + std::string(target);
}

std::vector<TestHttpsServer::Request> TestHttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TestHttpsServer::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        stopping_ = true;
        // Wakes every connection thread blocked in a read or a write.
        for (const auto& connection : connections_) {
            if (connection->socket >= 0) {
                shutdown(connection->socket, SHUT_RDWR);
            }
        }
    }
    // Wakes throttled and stalled bodies in waitUntil; stopping_ was set under the lock, so no
    // waiter misses it.
    stopped_.notify_all();
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeup_, &one, sizeof one);
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    // No connection is added once the acceptor has ended.
    for (const auto& connection : connections_) {
        if (connection->thread.joinable()) {
            // The lock is not held while joining, since each thread takes it to mark itself
            // finished.
            connection->thread.join();
        }
    }
}

void TestHttpsServer::acceptLoop() {
    blockBrokenPipeSignal();
    for (;;) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wakeup_, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[1].revents != 0) {
            return;
        }
        const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            continue;
        }
        const int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard lock(mutex_);
        // Checked under the lock, so a connection accepted while stop() runs is closed here rather
        // than added after stop() shut the others down.
        if (stopping_) {
            close(socket);
            return;
        }
        reapFinishedConnections();
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        Connection& serving = *connection;
        // The new thread reads the socket under mutex_, so it waits until this push_back is done
        // and the lock is released.
        connection->thread = std::thread([this, &serving] { serve(serving); });
        connections_.push_back(std::move(connection));
    }
}

void TestHttpsServer::reapFinishedConnections() {
    // Called under the lock. A finished thread has nothing left to do but return.
    std::erase_if(connections_, [](const std::unique_ptr<Connection>& connection) {
        if (!connection->finished) {
            return false;
        }
        // finished is set as the thread's last step, so this join returns almost at once; reaping
        // on each accept keeps the list from growing.
        connection->thread.join();
        return true;
    });
}

void TestHttpsServer::serve(Connection& connection) {
    blockBrokenPipeSignal();
    int socket;
    {
        std::lock_guard lock(mutex_);
        socket = connection.socket;
    }
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, socket);
    Ending ending = Ending::close;
    // A failed handshake falls through with Ending::close, still calling SSL_shutdown and closing
    // the socket.
    if (SSL_accept(ssl) == 1) {
        std::string buffer;
        while (auto request = readRequest(ssl, buffer)) {
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(*request);
            }
            // Requests are recorded before the answer, so requests() shows one even if its answer
            // stalls.
            ending = respond(ssl, *request, answer(*request));
            if (ending != Ending::keepOpen) {
                break;
            }
        }
    }
    if (ending == Ending::reset) {
        // Closing with a zero linger time sends RST instead of FIN.
        const linger abort{1, 0};
        // SSL_shutdown is skipped on this path, so the peer sees only the reset.
        setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    } else {
        SSL_shutdown(ssl);
    }
    // SSL_set_fd does not hand the descriptor over, so SSL_free leaves it open and it is closed
    // below.
    SSL_free(ssl);
    ERR_clear_error();
    std::lock_guard lock(mutex_);
    // Under the lock, so stop() never shuts down a descriptor number reused by now.
    close(connection.socket);
    connection.socket = -1;
    connection.finished = true;
}

TestHttpsServer::Response TestHttpsServer::answer(const Request& request) {
    // The handler is copied under the lock and called outside it, so a handler may block or call
    // requests() or setHandler() without deadlock, and setHandler() does not wait for running
    // calls.
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (!handler) {
        Response notFound;
        notFound.status = 404;
        notFound.body = "Not found";
        return notFound;
    }
    return handler(request);
}

TestHttpsServer::Ending TestHttpsServer::respond(SSL* ssl, const Request& request,
                                                 Response response) {
    if (response.honourRange) {
        applyRange(request, response);
    }
    // No body goes with 1xx, 204, 304 or a HEAD request, even when the handler set one.
    const bool bodyAllowed = response.status >= 200 && response.status != 204 &&
                             response.status != 304 && request.method != "HEAD";
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                       reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
    }
    const auto declaredLength = headerIn(response.headers, "Content-Length");
    // A handler's own Content-Length is sent unchanged, even when it does not match the body.
    if (!declaredLength && bodyAllowed) {
        head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    }
    head += "\r\n";
    if (!writeAll(ssl, head)) {
        return Ending::close;
    }
    std::string_view body = bodyAllowed ? std::string_view(response.body) : std::string_view();

    // The body stops at the earliest cut point: with 1000 bytes, stallAfter 300 and closeAfter
    // 500, 300 bytes go out and the connection stalls; a cut point past the body's size has no
    // effect.
    const std::size_t cut = std::min({response.closeAfter.value_or(body.size()),
                                      response.resetAfter.value_or(body.size()),
                                      response.stallAfter.value_or(body.size()), body.size()});
    if (!sendBody(ssl, body.substr(0, cut), response.bytesPerSecond)) {
        return Ending::close;
    }
    // Checked in this order, so a stall wins over a reset and a reset over a close when they name
    // the same byte.
    if (response.stallAfter && *response.stallAfter == cut) {
        waitUntil(std::chrono::steady_clock::time_point::max());
        return Ending::close;
    }
    if (response.resetAfter && *response.resetAfter == cut) {
        return Ending::reset;
    }
    if (response.closeAfter && *response.closeAfter == cut) {
        return Ending::close;
    }
    // A wrong length leaves the client waiting for bytes that never come (or
    // reading surplus ones as the next answer): the connection ends instead.
    const bool lengthIsRight =
        !declaredLength || parseNumber(*declaredLength) == std::optional(body.size());
    const auto connection = request.header("Connection");
    // A HEAD answer declaring the full size has an empty body, so its length counts as wrong and
    // the connection ends after it.
    if (!lengthIsRight || (connection && equalsIgnoringCase(*connection, "close"))) {
        return Ending::close;
    }
    return Ending::keepOpen;
}

bool TestHttpsServer::sendBody(SSL* ssl, std::string_view body, std::size_t bytesPerSecond) {
    const auto begin = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    while (sent < body.size()) {
        // Throttled bodies go out in 200 pieces a second: more often than a
        // client should report progress, so coalescing shows.
        const std::size_t chunk =
            bytesPerSecond == 0 ? body.size() : std::max<std::size_t>(1, bytesPerSecond / 200);
        const std::string_view part = body.substr(sent, chunk);
        if (!writeAll(ssl, part)) {
            return false;
        }
        sent += part.size();
        if (bytesPerSecond != 0) {
            // Each due time counts from begin, so a late wake-up does not push later pieces back:
            // 500 bytes at 10000 a second are due 50 ms after the start.
            const auto due =
                begin +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(static_cast<double>(sent) / bytesPerSecond));
            if (!waitUntil(due)) {
                return false;
            }
        }
    }
    return true;
}

bool TestHttpsServer::waitUntil(std::chrono::steady_clock::time_point time) {
    std::unique_lock lock(mutex_);
    if (time == std::chrono::steady_clock::time_point::max()) {
        stopped_.wait(lock, [this] { return stopping_; });
        return false;
    }
    // True when the time came without a stop; false once stopping_ is set, which ends the body.
    return !stopped_.wait_until(lock, time, [this] { return stopping_; });
}

} // namespace testing_support
