#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// A throwaway certificate authority made with the openssl program, and server
// certificates it issues for "localhost" and 127.0.0.1. A client trusts every
// server of the authority by trusting caFile().
class TestAuthority {
public:
    struct Issued {
        std::filesystem::path certificate;
        std::filesystem::path key;
    };

    // Writes the authority's key and certificate into folder. Throws when
    // openssl fails.
    explicit TestAuthority(std::filesystem::path folder);

    // A new key and certificate, named after name, in the authority's folder.
    Issued issueServerCertificate(const std::string& name) const;

    const std::filesystem::path& caFile() const { return caFile_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path caKey_;
    std::filesystem::path caFile_;
};

} // namespace e2e
