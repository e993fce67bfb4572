#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kit {

// One background thread that runs submitted work alone, in submission order.
// Destroying the queue runs what is already queued, then joins the thread.
class SerialQueue {
public:
    explicit SerialQueue(std::string name);
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> work);

    // Runs work on the queue and returns once it has run, after everything queued
    // before it. Calling it from work on the same queue would wait forever, so
    // such a call runs the work at once instead.
    void sync(const std::function<void()>& work);

    const std::string& name() const { return name_; }

private:
    void run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> pending_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace kit
