#include "kit/Dispatch.h"
#include "kit/SerialQueue.h"
#include "support/MainQueue.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using testing_support::runMainQueueUntil;

TEST(MainQueue, WorkFromAnyThreadRunsOnTheMainThreadInOrder) {
    std::vector<int> order;
    bool allOnMain = true;
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i) {
            kit::mainAsync([&, i] {
                allOnMain = allOnMain && kit::isMainThread();
                order.push_back(i);
            });
        }
    });
    producer.join();
    EXPECT_TRUE(order.empty()); // nothing runs inside the call
    ASSERT_TRUE(runMainQueueUntil([&] { return order.size() == 100; }));
    EXPECT_TRUE(std::ranges::is_sorted(order));
    EXPECT_TRUE(allOnMain);
    EXPECT_FALSE(kit::isMainThread() == false);
}

TEST(MainQueue, DelayedWorkWaitsForItsDelay) {
    QElapsedTimer timer;
    timer.start();
    qint64 ranAfter = -1;
    std::thread([&] {
        kit::mainAsyncAfter(std::chrono::milliseconds(200), [&] { ranAfter = timer.elapsed(); });
    }).join();
    ASSERT_TRUE(runMainQueueUntil([&] { return ranAfter >= 0; }));
    EXPECT_GE(ranAfter, 190);
}

TEST(MainQueue, WeakWorkDoesNothingOnceItsOwnerIsGone) {
    struct Owner {
        int calls = 0;
    };
    auto owner = std::make_shared<Owner>();
    auto work = kit::weakly(owner, [](Owner& o, int by) { o.calls += by; });
    work(2);
    EXPECT_EQ(owner->calls, 2);
    std::weak_ptr<Owner> watch = owner;
    owner.reset();
    work(5); // must not touch freed memory
    EXPECT_TRUE(watch.expired());
}

TEST(GlobalQueue, RunsWorkOffTheMainThread) {
    std::atomic<bool> ran = false;
    std::atomic<bool> onMain = true;
    kit::globalAsync([&] {
        onMain = kit::isMainThread();
        ran = true;
    });
    ASSERT_TRUE(runMainQueueUntil([&] { return ran.load(); }));
    EXPECT_FALSE(onMain);
}

TEST(SerialQueue, RunsWorkAloneInSubmissionOrder) {
    kit::SerialQueue queue("test-queue");
    std::vector<int> order;
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    std::vector<std::jthread> submitters;
    std::mutex submitLock; // one submitter at a time, so the order is known
    for (int i = 0; i < 200; ++i) {
        std::lock_guard lock(submitLock);
        queue.async([&, i] {
            overlapped = overlapped || running.fetch_add(1) != 0;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    queue.sync([] {});
    ASSERT_EQ(order.size(), 200u);
    EXPECT_TRUE(std::ranges::is_sorted(order));
    EXPECT_FALSE(overlapped);
}

TEST(SerialQueue, SyncWaitsForEarlierWorkAndMayBeNested) {
    kit::SerialQueue queue("test-queue");
    std::atomic<bool> earlierDone = false;
    queue.async([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        earlierDone = true;
    });
    bool sawEarlier = false;
    bool nestedRan = false;
    queue.sync([&] {
        sawEarlier = earlierDone;
        queue.sync([&] { nestedRan = true; }); // from its own thread: runs at once
    });
    EXPECT_TRUE(sawEarlier);
    EXPECT_TRUE(nestedRan);
}

TEST(SerialQueue, DestructionRunsWhatIsQueued) {
    std::atomic<int> ran = 0;
    {
        kit::SerialQueue queue("test-queue");
        for (int i = 0; i < 50; ++i) {
            queue.async([&] { ++ran; });
        }
    }
    EXPECT_EQ(ran, 50);
}
