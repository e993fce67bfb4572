#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace testing_support {

// Delayed work that runs only when the test moves the time on: retry schedules
// tested without waiting and without depending on how busy the machine is.
class ManualClock {
public:
    using Duration = std::chrono::milliseconds;

    // What the code under test calls to run work after a delay.
    std::function<void(Duration, std::function<void()>)> scheduler() {
        return [this](Duration delay, std::function<void()> work) {
            waiting_.push_back(Timer{now_ + delay, order_++, std::move(work)});
        };
    }

    // Moves the time on by duration, running the work that comes due on the
    // way in the order of its times (and of its scheduling, for equal times).
    void advance(Duration duration) {
        const Duration until = now_ + duration;
        while (true) {
            auto next = std::ranges::min_element(waiting_, [](const Timer& a, const Timer& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            if (next == waiting_.end() || next->due > until) {
                break;
            }
            Timer timer = std::move(*next);
            waiting_.erase(next);
            now_ = timer.due;
            timer.work();
        }
        now_ = until;
    }

    Duration now() const { return now_; }
    std::size_t waiting() const { return waiting_.size(); }

private:
    struct Timer {
        Duration due;
        long order;
        std::function<void()> work;
    };

    Duration now_{0};
    long order_ = 0;
    std::vector<Timer> waiting_;
};

} // namespace testing_support
