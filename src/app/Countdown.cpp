/*
 * Drives a QTimer that fires once per configured second. start reports the first count at once,
 * and each tick counts down; the tick that reaches zero stops the timer and calls onFinish instead
 * of onTick.
 */
#include "Countdown.h"

Countdown::Countdown(std::chrono::milliseconds second, QObject* parent) : QObject(parent) {
    timer_.setInterval(second);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Countdown::tick);
}

void Countdown::start(int seconds, std::function<void(int remaining)> onTick,
                      std::function<void()> onFinish) {
    stop();
    remaining_ = seconds;
    onTick_ = std::move(onTick);
    onFinish_ = std::move(onFinish);
    // With start(0), onTick still receives 0, and the first tick takes remaining_ to -1 and
    // finishes.
    onTick_(remaining_);
    timer_.start();
}

void Countdown::stop() {
    timer_.stop();
}

void Countdown::tick() {
    --remaining_;
    if (remaining_ > 0) {
        onTick_(remaining_);
        return;
    }
    timer_.stop();
    // The handler may end the application or start another countdown.
    const auto finish = onFinish_;
    finish();
}
