#pragma once

#include "e2e/support/NginxServer.h"
#include "e2e/support/SampleArchive.h"
#include "e2e/support/TestAuthority.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// What the maker puts out for the tests: a signing key, and the archive of a
// signed sample Tavo.app on nginx at the download path, over HTTPS from an
// authority of its own.
class TestDistribution {
public:
    static constexpr const char* downloadPath = "/tavo/basic/mac/intel/tavo-mac-full.dmg";

    struct Options {
        // Slows every response down; 0: as fast as it goes.
        std::size_t bytesPerSecond = 0;
        // Fixed ports of the server, for programs whose download hosts are
        // built in; a free one when empty.
        std::vector<std::uint16_t> ports;
        // An existing private key to sign with (a build's own test key); a new
        // key when empty.
        std::filesystem::path signingKey;
        // When set, the server answers every request with this status.
        int answerStatus = 0;
        // Requests the server answers at once for one client; it answers
        // those beyond with 503. 0: no limit.
        std::size_t connectionsPerClient = 0;
        // The server answers a range request with the whole file.
        bool ignoreRanges = false;
    };

    // Everything lives under folder. Throws when a part cannot be set up.
    explicit TestDistribution(std::filesystem::path folder, std::size_t bytesPerSecond = 0);
    TestDistribution(std::filesystem::path folder, Options options);

    const SigningKey& key() const { return key_; }
    const TestAuthority& authority() const { return authority_; }
    NginxServer& server() { return *server_; }

    // Where the published archive lies in the server's document root.
    std::filesystem::path archive() const;
    // Its address.
    std::string url() const;

    // A sample application in a fresh folder, signed with the key unless told not to.
    SampleArchive makeSample(const SampleArchive::Options& options = {}, bool sign = true);
    // Packs the sample and puts it at the download path.
    void publish(const SampleArchive& sample);

    // tavo-install's options for this distribution: both addresses on the
    // server, its authority, the key.
    std::vector<std::string> installArguments() const;

private:
    std::filesystem::path folder_;
    TestAuthority authority_;
    SigningKey key_;
    std::unique_ptr<NginxServer> server_;
    int samples_ = 0;
};

} // namespace e2e
