/*
 * Runs tinyproxy, squid or microsocks as a child process for the tests, with its configuration and
 * logs in folder_. The constructor picks the folder (a fresh one under /tmp for the squid kinds),
 * prepares squid's inspection authority when asked, then tries up to five ports through tryStart.
 * tryStart writes the configuration for port_, starts the program and polls until the port
 * accepts. restart stops the proxy and starts it again on the same port_ with new options. output_
 * gathers what the process printed across every start, and log() adds proxy.log to it.
 */
#include "e2e/support/ProxyServer.h"

#include "e2e/support/RunProgram.h"
#include "support/LoopbackPorts.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace e2e {

using testing_support::freeLoopbackPort;
using testing_support::loopbackAccepts;

namespace fs = std::filesystem;

namespace {

// squid's certificate generator: missingInspection checks that it exists, prepareInspection runs
// it to make the database, and the inspecting configuration names it as sslcrtd_program.
const fs::path certificateHelper = "/usr/lib/squid/security_file_certgen";

// A file that cannot be opened gives an empty string, so error messages can add cache.log even
// when squid never wrote one.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A timeout or crash leaves exitCode at -1, so it fails here too and the transcript goes into the
// exception.
void runOrThrow(const fs::path& program, const std::vector<std::string>& arguments) {
    const auto result = runProgram(program, arguments, {}, std::chrono::seconds(60));
    if (result.exitCode != 0) {
        throw std::runtime_error(program.string() + " failed:\n" + result.transcript());
    }
}

bool isSquid(ProxyServer::Kind kind) {
    return kind == ProxyServer::Kind::squidNtlm || kind == ProxyServer::Kind::squidInspecting;
}

} // namespace

// Returns the first reason found: squid not running, a build option absent from `squid -v`, or no
// certificate helper.
std::optional<std::string> ProxyServer::missingInspection() {
    const auto version = runProgram("squid", {"-v"}, {}, std::chrono::seconds(20));
    if (version.exitCode != 0) {
        return "squid -v failed: " + version.err;
    }
    for (const char* option : {"--with-openssl", "--enable-ssl-crtd"}) {
        if (version.out.find(option) == std::string::npos) {
            return std::string("squid was built without ") + option +
                   ", so it cannot inspect encrypted connections (package squid-openssl can)";
        }
    }
    if (!fs::exists(certificateHelper)) {
        return certificateHelper.string() + " is missing (package squid-openssl)";
    }
    return std::nullopt;
}

// Only picks a port; nothing is started on it.
std::uint16_t ProxyServer::deadPort() {
    return freeLoopbackPort();
}

ProxyServer::ProxyServer(fs::path folder, Options options)
    : folder_(std::move(folder)), options_(std::move(options)) {
    if (isSquid(options_.kind)) {
        // squid drops to a user of its own, which must reach its folder: one
        // of its own in /tmp, not under the test's private one.
        std::string pattern = "/tmp/tavo-squid-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a folder for squid");
        }
        folder_ = pattern;
        ownsFolder_ = true;
    }
    fs::create_directories(folder_);
    // Every user may read, write and enter the folder, since squid works in it as a user of its
    // own.
    fs::permissions(folder_, fs::perms::all, fs::perm_options::replace);
    prepareInspection();
    // A port chosen as free can be taken before the proxy binds it, so a failed start is retried
    // on another port, at most five times.
    for (int tries = 0; tries < 5; ++tries) {
        if (tryStart(freeLoopbackPort())) {
            return;
        }
    }
    throw std::runtime_error("the proxy did not start: " + output_ +
                             readFile(folder_ / "cache.log"));
}

// The port stays the same, so addresses handed out before stay valid. prepareInspection returns
// early once inspection-ca.pem exists, so clients that trust the authority keep trusting it after
// a restart.
void ProxyServer::restart(Options options) {
    stop();
    // What it logged so far stays readable.
    output_ += readFile(folder_ / "proxy.log");
    // Its content is now in output_; removing it keeps log() from repeating it.
    fs::remove(folder_ / "proxy.log");
    options_ = std::move(options);
    prepareInspection();
    // Only one try, since the port must stay the same.
    if (!tryStart(port_)) {
        throw std::runtime_error("the proxy did not start again: " + output_ +
                                 readFile(folder_ / "cache.log"));
    }
}

// Asks the process to end, kills it after 5 seconds, then keeps what it printed last (both
// streams, as they are merged).
void ProxyServer::stop() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        output_ += process_.readAll().toStdString();
    }
}

ProxyServer::~ProxyServer() {
    stop();
    // Only a folder made by mkdtemp is removed; a folder the caller passed in is left alone. stop
    // runs first so the process no longer writes there.
    if (ownsFolder_) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

void ProxyServer::prepareInspection() {
    // Runs once per object, even across restarts, because the authority's certificate marks it as
    // done.
    if (options_.kind != Kind::squidInspecting || fs::exists(inspectionCaFile())) {
        return;
    }
    // A P-256 key without a passphrase (-nodes), with a self-signed CA certificate valid for two
    // days that may only sign certificates and CRLs.
    const auto key = folder_ / "inspection-ca.key";
    runOrThrow("/usr/bin/openssl",
               {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-keyout", key.string(), "-out", inspectionCaFile().string(), "-days",
                "2", "-subj", inspectionAuthoritySubject, "-addext",
                "basicConstraints=critical,CA:TRUE", "-addext",
                "keyUsage=critical,keyCertSign,cRLSign"});
    // squid takes the certificate and its key from one file.
    std::ofstream(folder_ / "inspection-ca-and-key.pem")
        << readFile(inspectionCaFile()) << readFile(key);
    // The servers' authority, where squid's own user can read it.
    fs::copy_file(options_.serverCaFile, folder_ / "server-ca.pem",
                  fs::copy_options::overwrite_existing);
    // Creates the certificate database in the same folder and with the same 4 MB size that
    // sslcrtd_program is given in the configuration, so squid finds it ready.
    runOrThrow(certificateHelper, {"-c", "-s", (folder_ / "certificates").string(), "-M", "4MB"});
    // Started as root, squid and its helper run as a user of their own, which
    // reads the keys and adds the certificates it makes to the database.
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        // Folders become 0777 and files 0666, so the user squid switches to can read the keys and
        // add to the database.
        fs::permissions(entry.path(),
                        entry.is_directory() ? fs::perms::all
                                             : fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::group_write |
                                                   fs::perms::others_read | fs::perms::others_write,
                        fs::perm_options::replace);
    }
}

// Writes proxy.conf for the current port_, so port_ must be set first. microsocks gets an empty
// file, as its settings go on its command line.
void ProxyServer::writeConfiguration() const {
    const auto in = [this](const char* name) {
        return (folder_ / name).string();
    };
    std::ofstream out(folder_ / "proxy.conf");
    switch (options_.kind) {
    case Kind::tinyproxy:
        out << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\n"
            << "LogFile \"" << in("proxy.log") << "\"\nLogLevel Info\n"
            << "PidFile \"" << in("proxy.pid") << "\"\nAllow 127.0.0.1\n";
        if (options_.user) {
            out << "BasicAuth " << *options_.user << " " << options_.password << "\n";
        }
        if (options_.onlyConnectPort) {
            out << "ConnectPort " << *options_.onlyConnectPort << "\n";
        }
        break;
    case Kind::squidNtlm:
    case Kind::squidInspecting:
        // For inspection, the listening port itself does ssl-bump with the combined
        // authority-and-key file, making host certificates on demand.
        out << "http_port 127.0.0.1:" << port_;
        if (options_.kind == Kind::squidInspecting) {
            out << " ssl-bump tls-cert=" << in("inspection-ca-and-key.pem")
                << " generate-host-certificates=on dynamic_cert_mem_cache_size=4MB";
        }
        out << "\n"
            << "pid_filename " << in("squid.pid") << "\n"
            << "cache_log " << in("cache.log") << "\n"
            << "access_log stdio:" << in("proxy.log") << "\n"
            << "coredump_dir " << folder_.string() << "\n"
            << "netdb_filename none\ncache deny all\ncache_mem 8 MB\n"
            << "shutdown_lifetime 0 seconds\n";
        // Any credentials that ntlm_fake_auth accepts sign in, and everything else is denied. The
        // break ends the case here, so the inspection lines below are written only for
        // squidInspecting.
        if (options_.kind == Kind::squidNtlm) {
            out << "auth_param ntlm program /usr/lib/squid/ntlm_fake_auth\n"
                << "auth_param ntlm children 2\n"
                << "acl signedIn proxy_auth REQUIRED\n"
                << "acl CONNECT method CONNECT\n"
                << "http_access allow signedIn\nhttp_access deny all\n";
            break;
        }
        // Looks at the client's hello, then at the server's certificate, which
        // the one it makes mimics (its subject and names), then decrypts.
        out << "sslcrtd_program " << certificateHelper.string() << " -s " << in("certificates")
            << " -M 4MB\n"
            << "sslcrtd_children 2 startup=1 idle=1\n"
            << "tls_outgoing_options cafile=" << in("server-ca.pem")
            << "\n"
            // Servers are named in /etc/hosts or by address: no one else to ask.
            << "dns_nameservers 127.0.0.1\n"
            << "acl firstStep at_step SslBump1\n"
            << "ssl_bump peek firstStep\nssl_bump stare all\nssl_bump bump all\n"
            << "http_access allow all\n";
        break;
    case Kind::microsocks:
        break;
    }
}

bool ProxyServer::tryStart(std::uint16_t port) {
    // Set before writeConfiguration and the microsocks arguments, which both read it.
    port_ = port;
    writeConfiguration();
    QStringList arguments;
    switch (options_.kind) {
    case Kind::tinyproxy:
        process_.setProgram("tinyproxy");
        arguments << "-d"
                  << "-c" << QString::fromStdString((folder_ / "proxy.conf").string());
        break;
    case Kind::squidNtlm:
    case Kind::squidInspecting:
        process_.setProgram("squid");
        arguments << "-N"
                  << "-f" << QString::fromStdString((folder_ / "proxy.conf").string());
        break;
    case Kind::microsocks:
        // It logs each connection; stdbuf keeps the lines from waiting in a
        // buffer that is lost when it is ended.
        process_.setProgram("stdbuf");
        // stdbuf's -oL and -eL make microsocks' stdout and stderr line-buffered.
        arguments << "-oL"
                  << "-eL"
                  << "microsocks"
                  << "-i"
                  << "127.0.0.1"
                  << "-p" << QString::number(port_);
        if (options_.user) {
            arguments << "-u" << QString::fromStdString(*options_.user) << "-P"
                      << QString::fromStdString(options_.password);
        }
        break;
    }
    process_.setArguments(arguments);
    // Merged channels let output_ and log() hold stdout and stderr in the order they were written.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start();
    if (!process_.waitForStarted(10000)) {
        return false;
    }
    // Polls every 50 ms for up to 20 seconds. An early exit (for example when the port is taken)
    // saves its output for the error message; a timeout kills the process. Both return false, and
    // the caller then tries again or throws.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (process_.state() == QProcess::NotRunning) {
            output_ += process_.readAll().toStdString();
            return false;
        }
        if (loopbackAccepts(port_)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    process_.kill();
    process_.waitForFinished(5000);
    return false;
}

std::string ProxyServer::address() const {
    // socks5h makes clients leave name resolution to the proxy.
    const char* scheme = options_.kind == Kind::microsocks ? "socks5h" : "http";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
}

// Waits up to 100 ms at a time while data keeps arriving, then drains what is left even after the
// process has ended.
std::string ProxyServer::log() {
    // Without an event loop, what it wrote waits in the pipe until asked for.
    while (process_.state() != QProcess::NotRunning && process_.waitForReadyRead(100)) {
        output_ += process_.readAll().toStdString();
    }
    output_ += process_.readAll().toStdString();
    return output_ + readFile(folder_ / "proxy.log");
}

} // namespace e2e
