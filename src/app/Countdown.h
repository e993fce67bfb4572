#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

// Counts whole seconds down to zero: tells the remaining seconds at the start
// and after every tick, and at zero stops and reports the end instead, so
// that zero itself is never shown.
class Countdown : public QObject {
    Q_OBJECT

public:
    // second: how long one second of the countdown lasts.
    explicit Countdown(std::chrono::milliseconds second, QObject* parent = nullptr);

    // Starts again from seconds, replacing a countdown under way.
    void start(int seconds, std::function<void(int remaining)> onTick,
               std::function<void()> onFinish);
    void stop();
    bool isActive() const { return timer_.isActive(); }

private:
    void tick();

    QTimer timer_;
    int remaining_ = 0;
    std::function<void(int)> onTick_;
    std::function<void()> onFinish_;
};
