/*
 * Keeps one process-wide termination handler behind a mutex; requestTermination calls it if set,
 * otherwise it quits the Qt application.
 */
#include "kit/Termination.h"

#include <QCoreApplication>
#include <mutex>

namespace kit {

namespace {

std::mutex handlerMutex;
std::function<void()> terminationHandler;

} // namespace

void setTerminationHandler(std::function<void()> handler) {
    std::lock_guard lock(handlerMutex);
    terminationHandler = std::move(handler);
}

void requestTermination() {
    std::function<void()> handler;
    {
        std::lock_guard lock(handlerMutex);
        // The handler is copied under the lock and called after it is released, so a handler may
        // itself call setTerminationHandler without deadlocking.
        handler = terminationHandler;
    }
    if (handler) {
        handler();
    } else {
        QCoreApplication::quit();
    }
}

} // namespace kit
