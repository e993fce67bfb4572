/*
 * Runs the Qt main event loop from test code, either until a condition holds or once over the work
 * queued now.
 */
#include "support/MainQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace testing_support {

bool runMainQueueUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count()) {
            return false;
        }
        // Waits at most 10 ms for new events, so the condition and the timeout are checked again
        // without a busy loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

void drainMainQueue() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace testing_support
