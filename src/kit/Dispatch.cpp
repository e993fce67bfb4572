#include "kit/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace kit {

namespace {

QObject* mainContext() {
    // The application object lives on the main thread; without one there is no
    // main event loop and the work is dropped.
    return QCoreApplication::instance();
}

// Work for the main thread travels through this queue. Posting writes to an
// eventfd that the main loop watches; the main thread then runs everything
// queued. Nothing allocated on the posting thread passes through Qt's own
// event queue, so every hand-over is one the thread sanitizer can see.
class MainWorkQueue {
public:
    static MainWorkQueue& instance() {
        static MainWorkQueue* queue = new MainWorkQueue;
        return *queue;
    }

    // Called on the main thread as the application object is made.
    void attachToMainLoop() {
        notifier_ =
            new QSocketNotifier(wakeFd_, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier_, &QSocketNotifier::activated, [this] { runQueued(); });
        runQueued(); // work posted before the loop existed
    }

    void post(std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(work));
        }
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
    }

private:
    MainWorkQueue() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    void runQueued() {
        uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read(wakeFd_, &count, sizeof count);
        // Only what is queued now: work that posts more work lets the loop breathe.
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& work : batch) {
            work();
        }
    }

    int wakeFd_;
    QSocketNotifier* notifier_ = nullptr;
    std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
};

void attachMainWorkQueue() {
    MainWorkQueue::instance().attachToMainLoop();
}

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

Q_COREAPP_STARTUP_FUNCTION(attachMainWorkQueue)

void mainAsync(std::function<void()> work) {
    MainWorkQueue::instance().post(std::move(work));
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
