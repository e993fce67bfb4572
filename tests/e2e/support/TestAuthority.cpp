/*
 * Makes a short-lived certificate authority with the openssl program and issues localhost server
 * certificates signed by it. Every step is one openssl run in the folder. run() throws with
 * openssl's transcript on any nonzero exit, so neither the constructor nor
 * issueServerCertificate() returns half-made files as success.
 */
#include "e2e/support/TestAuthority.h"

#include "e2e/support/RunProgram.h"

#include <fstream>
#include <stdexcept>

namespace e2e {

namespace {

const std::filesystem::path openssl = "/usr/bin/openssl";

void run(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    const auto result = runProgram(openssl, arguments, folder, std::chrono::seconds(60));
    if (result.exitCode != 0) {
        throw std::runtime_error("openssl failed:\n" + result.transcript());
    }
}

} // namespace

// The authority's certificate is self-signed for two days. basicConstraints CA:TRUE and
// keyCertSign let clients accept it as an issuer. With -nodes the key is left unencrypted, so
// later runs need no passphrase.
TestAuthority::TestAuthority(std::filesystem::path folder)
    : folder_(std::move(folder)), caKey_(folder_ / "ca.key"), caFile_(folder_ / "ca.pem") {
    std::filesystem::create_directories(folder_);
    // P-256 keys: quick to make, and every TLS stack takes them.
    run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", caKey_.string(), "-out", caFile_.string(), "-days", "2", "-subj",
         "/CN=Tavo Test Authority", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
         "keyUsage=critical,keyCertSign,cRLSign"},
        folder_);
}

TestAuthority::Issued TestAuthority::issueServerCertificate(const std::string& name) const {
    // Every file is named after name; "server" gives server.pem, server.key, server.csr and
    // server.ext. Issuing the same name twice overwrites them.
    Issued issued{folder_ / (name + ".pem"), folder_ / (name + ".key")};
    const auto request = folder_ / (name + ".csr");
    const auto extensions = folder_ / (name + ".ext");
    std::ofstream(extensions) << "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                                 "basicConstraints=CA:FALSE\n"
                                 "keyUsage=critical,digitalSignature\n"
                                 "extendedKeyUsage=serverAuth\n";
    run({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", issued.key.string(), "-out", request.string(), "-subj", "/CN=localhost"},
        folder_);
    // -CAcreateserial makes the serial file beside the authority on first use.
    run({"x509", "-req", "-in", request.string(), "-CA", caFile_.string(), "-CAkey",
         caKey_.string(), "-CAcreateserial", "-out", issued.certificate.string(), "-days", "2",
         "-extfile", extensions.string()},
        folder_);
    return issued;
}

} // namespace e2e
