#include "kit/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace kit {

namespace {

QObject* mainContext() {
    // The application object lives on the main thread; without one there is no
    // main event loop and the work is dropped.
    return QCoreApplication::instance();
}

} // namespace

void mainAsync(std::function<void()> work) {
    if (QObject* context = mainContext()) {
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
    }
}

void mainAsyncAfter(std::chrono::milliseconds delay, std::function<void()> work) {
    // Timers belong to the thread that starts them, so the timer is started on the
    // main thread itself.
    mainAsync([delay, work = std::move(work)]() mutable {
        QTimer::singleShot(delay, mainContext(), std::move(work));
    });
}

void globalAsync(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

bool isMainThread() {
    QObject* context = mainContext();
    return context != nullptr && QThread::currentThread() == context->thread();
}

} // namespace kit
