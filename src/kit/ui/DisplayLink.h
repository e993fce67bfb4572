#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <vector>

namespace kit {

class DisplayLinkClient;

// The frame clock of the views: a timer that fires about sixty times a second
// while some client that can be seen wants frames and is stopped otherwise,
// so that a window where nothing moves, or that nobody sees, wakes nobody up.
// Main thread only.
class DisplayLink : public QObject {
    Q_OBJECT

public:
    explicit DisplayLink(QObject* parent = nullptr);
    ~DisplayLink() override;

    // The one link of the application, made on first use and owned by the
    // application object.
    static DisplayLink& shared();

    // The client gets frames from the next one on until it declines one or is
    // removed. Adding a client again starts the timer if it stopped.
    void add(DisplayLinkClient* client);
    void remove(DisplayLinkClient* client);

    bool isRunning() const { return timer_.isActive(); }
    // Frames run since the link was made.
    std::uint64_t frameCount() const { return frames_; }

    // Runs one frame now, as the timer does.
    void tick();

private:
    bool contains(const DisplayLinkClient* client) const;

    QTimer timer_;
    std::vector<DisplayLinkClient*> clients_;
    std::uint64_t frames_ = 0;
};

} // namespace kit
