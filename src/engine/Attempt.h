#pragma once

namespace engine {

// The two servers that serve the archive.
enum class DownloadServer { primary, alternative };

// One start of the installation, as the attempt policy hands it to the engine.
struct Attempt {
    // The attempt number: 1 from the "Install" button, then the count of
    // failures so far in the run. The engine's log names the download by it.
    int times = 1;
    // The server the download asks, also when it continues a partial file.
    DownloadServer server = DownloadServer::primary;

    friend bool operator==(const Attempt&, const Attempt&) = default;
};

// What starts attempts: the engine. The attempt policy knows it only by this.
class AttemptRunner {
public:
    virtual ~AttemptRunner() = default;
    // Starts or restarts the installation.
    virtual void start(const Attempt& attempt) = 0;
};

} // namespace engine
