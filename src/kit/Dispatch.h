#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace kit {

// Work for the main thread's event loop. Safe to call from any thread; the work runs
// later, in the order it was scheduled, never inside the call.
void mainAsync(std::function<void()> work);

// Work for the main thread's event loop after a delay (a single-shot timer).
void mainAsyncAfter(std::chrono::milliseconds delay, std::function<void()> work);

// Work for the shared pool of background threads.
void globalAsync(std::function<void()> work);

// True on the thread that runs the main event loop.
bool isMainThread();

// Wraps work meant for an object that may be gone by the time it runs: the
// result calls work(owner) while the owner lives and does nothing afterwards.
template <typename Owner, typename Work>
auto weakly(const std::shared_ptr<Owner>& owner, Work work) {
    return [weak = std::weak_ptr<Owner>(owner), work = std::move(work)](auto&&... args) mutable {
        if (auto strong = weak.lock()) {
            work(*strong, std::forward<decltype(args)>(args)...);
        }
    };
}

} // namespace kit
