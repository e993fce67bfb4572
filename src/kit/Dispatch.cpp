#include "kit/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kit {

namespace {

QObject* mainContext() {
    // The application object lives on the main thread; without one there is no
    // main event loop and the work is dropped.
    return QCoreApplication::instance();
}

// Work for the main thread travels through this queue; the event posted to the
// main loop only says "run the next one". Keeping the hand-over under our own
// lock (rather than inside the posted event) also lets the thread sanitizer see
// it.
class MainWorkQueue {
public:
    static MainWorkQueue& instance() {
        static MainWorkQueue* queue = new MainWorkQueue;
        return *queue;
    }

    void post(QObject* context, std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(work));
        }
        QMetaObject::invokeMethod(context, [this] { runNext(); }, Qt::QueuedConnection);
    }

private:
    void runNext() {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                return;
            }
            work = std::move(pending_.front());
            pending_.pop_front();
        }
        work();
    }

    std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
};

// Background threads for work that may block (the extractor runs for minutes).
// A thread is added whenever there is more work than idle threads. The pool lives for
// the whole process and its threads are never joined, so work still running
// when the program ends cannot hold up its exit.
class BackgroundPool {
public:
    static BackgroundPool& instance() {
        static BackgroundPool* pool = new BackgroundPool;
        return *pool;
    }

    void post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
        if (pending_.size() > static_cast<size_t>(idle_)) {
            std::thread([this] { run(); }).detach();
        } else {
            wake_.notify_one();
        }
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return !pending_.empty(); });
            --idle_;
            auto work = std::move(pending_.front());
            pending_.pop_front();
            lock.unlock();
            work();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> pending_;
    int idle_ = 0;
};

} // namespace

void mainAsync(std::function<void()> work) {
    if (QObject* context = mainContext()) {
        MainWorkQueue::instance().post(context, std::move(work));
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
    BackgroundPool::instance().post(std::move(work));
}

bool isMainThread() {
    QObject* context = mainContext();
    return context != nullptr && QThread::currentThread() == context->thread();
}

} // namespace kit
