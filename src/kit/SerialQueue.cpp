/*
 * Runs submitted functions one at a time on a single thread. async appends to pending_ under
 * mutex_ and wakes the thread, run pops and executes them outside the lock, and sync builds on
 * async by waiting for a promise. The destructor sets stopping_, but run returns only once
 * pending_ is empty, so queued work still runs before the join.
 */
#include "kit/SerialQueue.h"

#include <future>
#include <pthread.h>

namespace kit {

// thread_ is declared after every other member, so the mutex, condition variable, deque and flag
// are built before run starts using them on the new thread.
SerialQueue::SerialQueue(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {
    // Thread names are limited to 15 characters on Linux.
    pthread_setname_np(thread_.native_handle(), name_.substr(0, 15).c_str());
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SerialQueue::async(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& work) {
    if (std::this_thread::get_id() == thread_.get_id()) {
        work();
        return;
    }
    std::promise<void> done;
    // The lambda captures work and done by reference; both outlive it because sync blocks on the
    // future until set_value has run.
    async([&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

void SerialQueue::run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            // Reached with an empty queue only when stopping_ is set, so work queued before
            // destruction always runs first.
            if (pending_.empty()) {
                return;
            }
            work = std::move(pending_.front());
            pending_.pop_front();
        }
        work();
    }
}

} // namespace kit
