/*
 * Sets up a signing key, a test authority and an nginx server with folder/www as its document
 * root, and publishes packed samples at downloadPath. Members are built in declaration order:
 * folder_, then authority_, then key_. server_ is made in the constructor body, after www exists.
 */
#include "e2e/support/TestDistribution.h"

namespace e2e {

namespace fs = std::filesystem;

// The immediately called lambda wraps bytesPerSecond into Options for the other constructor.
TestDistribution::TestDistribution(fs::path folder, std::size_t bytesPerSecond)
    : TestDistribution(std::move(folder), [bytesPerSecond] {
          Options options;
          options.bytesPerSecond = bytesPerSecond;
          return options;
      }()) {}

TestDistribution::TestDistribution(fs::path folder, Options options)
    : folder_(std::move(folder)), authority_(folder_ / "authority"),
      key_(options.signingKey.empty() ? SigningKey::make(folder_ / "key")
                                      : SigningKey::load(options.signingKey)) {
    fs::create_directories(folder_ / "www");
    server_ = std::make_unique<NginxServer>(
        authority_, folder_ / "nginx",
        NginxServer::Options{folder_ / "www", options.bytesPerSecond, std::move(options.ports),
                             options.answerStatus, options.connectionsPerClient,
                             options.ignoreRanges});
}

fs::path TestDistribution::archive() const {
    // relative_path() drops the leading "/", so the download path goes under www instead of
    // replacing it: folder/www/tavo/basic/mac/intel/tavo-mac-full.dmg.
    return folder_ / "www" / fs::path(downloadPath).relative_path();
}

std::string TestDistribution::url() const {
    return server_->url(downloadPath);
}

SampleArchive TestDistribution::makeSample(const SampleArchive::Options& options, bool sign) {
    // The counter is increased first, so samples go into sample-1, sample-2, and so on.
    SampleArchive sample(folder_ / ("sample-" + std::to_string(++samples_)), options);
    if (sign) {
        sample.sign(key_);
    }
    return sample;
}

void TestDistribution::publish(const SampleArchive& sample) {
    sample.pack(archive());
}

std::vector<std::string> TestDistribution::installArguments() const {
    return {"--download-url",    url(),
            "--alternative-url", url(),
            "--ca-file",         authority_.caFile().string(),
            "--public-key",      key_.publicKey};
}

} // namespace e2e
