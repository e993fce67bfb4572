#pragma once

#include "engine/Attempt.h"
#include "engine/InstallerState.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

// The course of an installation's attempts, the same for every front end: the
// attempt each start hands the engine (its number and the server its download
// asks), which failures are tried again without asking the user, and after how
// long.
//
// A failed download is tried again up to four times, after 0, 1, 2 and 3
// seconds, with the failures so far as the attempt number (1, 1, 2, 3, 4 for
// the first five attempts); after that, and for any other failure, the front
// end shows the failure and the user's "Retry" starts the next attempt. A
// download that failed for lack of disk space is not tried again on its own:
// another server would not make room; nor is one a proxy refused for want of
// a (right) sign-in.
//
// Main thread only.
class AttemptPolicy {
public:
    static constexpr int maxAutomaticRetries = 4;

    // Runs work on the main queue after a delay; kit::mainAsyncAfter in the
    // application, a manual clock in tests.
    using Scheduler = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

    struct AutomaticRetry {
        // 1 to maxAutomaticRetries.
        int retry = 0;
        std::chrono::milliseconds delay{};
    };

    // What a front end does about a failure the installer reported: the one
    // decision, the same for the window and tavo-install, which only show it.
    // (A download the network holds back is no failure: the engine waits, in
    // its downloading state.)
    struct FailureOutcome {
        enum class Kind {
            // Tried again on its own, after retry's delay.
            retryAutomatically,
            // The proxy asks for a sign-in that was not given, or refused the
            // one given: asked of the person, never tried again on its own.
            proxySignIn,
            // The disk has no room: shown with the room missing; what was
            // fetched is kept.
            diskFull,
            // Shown, with the user's "Retry".
            showFailure,
        };
        Kind kind = Kind::showFailure;
        // When retried automatically.
        std::optional<AutomaticRetry> retry;
    };

    // second is the length of one second of the delays (shorter in tests).
    AttemptPolicy(std::weak_ptr<AttemptRunner> engine, Scheduler scheduler,
                  std::chrono::milliseconds second = std::chrono::seconds(1));

    // The user's click on "Install": the first attempt.
    void startFirst();
    // The user's "Retry" after a failure was shown.
    void retryByUser();
    // A failure the installer reported: logs it (every failure, retried or
    // not, the same line in every front end) and decides what follows,
    // scheduling the automatic retry when there is one.
    FailureOutcome failed(const InstallerState& failure);
    // Drops an automatic retry still waiting for its time.
    void stop();

    // The attempts that followed the first so far.
    int retryTimes() const { return retryTimes_; }
    // How many attempts this run has made, the running one included; a
    // failure's log line counts it (see failureLogLine).
    int attemptsMade() const { return retryTimes_ + 1; }

    static bool retriesAutomatically(const InstallerState& failure);
    // Which server an attempt asks: the primary for attempts 1 and 2, the
    // alternative for 3 and 4, then the primary for odd attempts and the
    // alternative for even ones.
    static bool usesPrimaryAddress(int times);
    // The attempt of that number.
    static Attempt attempt(int times);

private:
    void start(int times);

    std::weak_ptr<AttemptRunner> engine_;
    Scheduler scheduler_;
    std::chrono::milliseconds second_;
    int retryTimes_ = 0;
    // Counts the starts: a retry that was scheduled before a newer start is
    // dropped when its time comes.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

} // namespace engine
