#include "e2e/support/NginxServer.h"

#include "support/LoopbackPorts.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace e2e {

using testing_support::freeLoopbackPort;
using testing_support::loopbackAccepts;

namespace {

const char* const nginxProgram = "/usr/sbin/nginx";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

NginxServer::NginxServer(const TestAuthority& authority, std::filesystem::path folder,
                         Options options)
    : folder_(std::move(folder)), options_(std::move(options)) {
    std::filesystem::create_directories(folder_ / "temp");
    const auto certificate = authority.issueServerCertificate("nginx");
    // Another server on a fixed port would answer in nginx's place.
    for (const auto port : options_.ports) {
        if (loopbackAccepts(port)) {
            throw std::runtime_error("port " + std::to_string(port) +
                                     " of 127.0.0.1 is taken by another program");
        }
    }
    // Fixed ports are taken or not: trying again changes nothing.
    const int attempts = options_.ports.empty() ? 5 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (tryStart(certificate)) {
            return;
        }
    }
    throw std::runtime_error("nginx did not start:\n" + readFile(folder_ / "error.log"));
}

NginxServer::~NginxServer() {
    stop();
}

bool NginxServer::tryStart(const TestAuthority::Issued& certificate) {
    const auto ports =
        options_.ports.empty() ? std::vector<std::uint16_t>{freeLoopbackPort()} : options_.ports;
    port_ = ports.front();
    const auto in = [this](const char* name) {
        return (folder_ / name).string();
    };
    std::ostringstream config;
    config << "master_process off;\n"
           << "pid " << in("nginx.pid") << ";\n"
           << "error_log " << in("error.log") << " warn;\n"
           << "events { worker_connections 256; }\n"
           << "http {\n"
           << "  types { } default_type application/octet-stream;\n"
           << "  log_format tavo '$request_uri $status $body_bytes_sent $connection "
              "\"$http_range\"';\n"
           << "  access_log " << in("access.log") << " tavo;\n"
           << "  client_body_temp_path " << in("temp/body") << ";\n"
           << "  proxy_temp_path " << in("temp/proxy") << ";\n"
           << "  fastcgi_temp_path " << in("temp/fastcgi") << ";\n"
           << "  uwsgi_temp_path " << in("temp/uwsgi") << ";\n"
           << "  scgi_temp_path " << in("temp/scgi") << ";\n"
           << "  sendfile on;\n"
           << "  limit_conn_zone $binary_remote_addr zone=tavo_clients:1m;\n"
           // Each port is a server of its own, with an ETag of its own for the
           // same file, as two real servers give: nginx's own ("mtime-size")
           // and the port. The Last-Modified stays the file's. The range
           // filter compares If-Range with this ETag, so a server still
           // honours its own validator and no other's.
           << "  map $sent_http_etag $tavo_file_etag {\n"
           << "    \"~^\\\"(?<inner>.*)\\\"$\" $inner;\n"
           << "    default $sent_http_etag;\n"
           << "  }\n"
           << "  server {\n";
    for (const auto port : ports) {
        config << "    listen 127.0.0.1:" << port << " ssl;\n";
    }
    config << "    ssl_certificate " << certificate.certificate.string() << ";\n"
           << "    ssl_certificate_key " << certificate.key.string() << ";\n"
           << "    root " << options_.documentRoot.string() << ";\n"
           << "    add_header ETag \"\\\"$tavo_file_etag-$server_port\\\"\";\n";
    if (options_.bytesPerSecond > 0) {
        config << "    limit_rate " << options_.bytesPerSecond << ";\n";
    }
    if (options_.connectionsPerClient > 0) {
        config << "    limit_conn tavo_clients " << options_.connectionsPerClient << ";\n"
               << "    limit_conn_status 503;\n";
    }
    if (options_.ignoreRanges) {
        config << "    max_ranges 0;\n";
    }
    if (options_.answerStatus != 0) {
        config << "    location / { return " << options_.answerStatus << "; }\n";
    }
    config << "  }\n}\n";
    std::ofstream(folder_ / "nginx.conf") << config.str();

    process_.setProgram(nginxProgram);
    // -e: even what nginx says before it has read the configuration stays here.
    process_.setArguments({"-p", QString::fromStdString(folder_.string()), "-e",
                           QString::fromStdString(in("error.log")), "-c",
                           QString::fromStdString(in("nginx.conf")), "-g", "daemon off;"});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start();
    if (!process_.waitForStarted(10000)) {
        throw std::runtime_error("cannot run " + std::string(nginxProgram));
    }
    for (int i = 0; i < 500; ++i) {
        if (std::ranges::all_of(ports, loopbackAccepts)) {
            return true;
        }
        if (process_.state() == QProcess::NotRunning) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    process_.kill();
    process_.waitForFinished(5000);
    return false;
}

std::string NginxServer::url(std::string_view target, std::string_view host) const {
    return "https://" + std::string(host) + ":" + std::to_string(port_) + std::string(target);
}

std::vector<NginxServer::Request> NginxServer::requests() const {
    std::vector<Request> requests;
    std::istringstream log(readFile(folder_ / "access.log"));
    for (std::string line; std::getline(log, line);) {
        std::istringstream fields(line);
        Request request;
        std::string range;
        fields >> request.target >> request.status >> request.bodyBytes >> request.connection;
        std::getline(fields >> std::ws, range);
        // Quoted, and "-" when the header was absent.
        if (range.size() >= 2) {
            range = range.substr(1, range.size() - 2);
        }
        request.range = range == "-" ? "" : range;
        requests.push_back(request);
    }
    return requests;
}

std::size_t NginxServer::openConnections() const {
    // The sockets nginx holds, but for those it listens on. A connection the
    // client has reset has left the kernel's table of connections already, but
    // nginx holds it (and has not logged its request) until it notices.
    std::set<std::string> listening;
    std::istringstream table(readFile("/proc/net/tcp"));
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when
        // retrnsmt uid timeout inode ...", 0A: listening.
        std::istringstream fields(line);
        std::string word[10];
        for (auto& w : word) {
            fields >> w;
        }
        if (word[3] == "0A") {
            listening.insert("socket:[" + word[9] + "]");
        }
    }
    std::size_t open = 0;
    std::error_code error;
    const auto descriptors =
        std::filesystem::path("/proc") / std::to_string(process_.processId()) / "fd";
    for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
        const auto target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with("socket:[") && !listening.contains(target)) {
            ++open;
        }
    }
    return open;
}

void NginxServer::stop() {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

} // namespace e2e
