/*
 * Turns the user's starts and retries and the failures the engine reports into numbered attempts
 * for the engine, which it holds only weakly. retryTimes_ counts the attempts after the first and
 * gives each new attempt its number. A shared generation counter goes up on every start, stop and
 * scheduled retry, so a retry whose time comes after something newer does nothing.
 */
#include "engine/AttemptPolicy.h"

#include "engine/FailureLogLine.h"
#include "support/Log.h"

namespace engine {

AttemptPolicy::AttemptPolicy(std::weak_ptr<AttemptRunner> engine, Scheduler scheduler,
                             std::chrono::milliseconds second)
    : engine_(std::move(engine)), scheduler_(std::move(scheduler)), second_(second) {}

void AttemptPolicy::startFirst() {
    // Resetting the count makes a new Install after failures start again at attempt 1, on the
    // primary server.
    retryTimes_ = 0;
    start(1);
}

void AttemptPolicy::retryByUser() {
    // The count goes on from the automatic retries: after four of them, the user's Retry is
    // attempt 5, on the primary server.
    retryTimes_ += 1;
    start(retryTimes_);
}

AttemptPolicy::FailureOutcome AttemptPolicy::failed(const InstallerState& failure) {
    Log::error(failureLogLine(failure, attemptsMade()));
    // Here failures is the count before this failure. Example: the first failure schedules retry 1
    // after 0 ms, and the fourth schedules retry 4 after three seconds. At 4, nothing more is
    // scheduled.
    const int failures = retryTimes_;
    if (!retriesAutomatically(failure) || failures >= maxAutomaticRetries) {
        if (failure.diskSpaceNeeded()) {
            return {FailureOutcome::Kind::diskFull, std::nullopt};
        }
        if (const auto& proxy = failure.proxyFailure(); proxy && proxy->needsSignIn()) {
            return {FailureOutcome::Kind::proxySignIn, std::nullopt};
        }
        return {FailureOutcome::Kind::showFailure, std::nullopt};
    }
    // The delay grows with the failures so far, and their count is the attempt
    // number of the retry.
    const AutomaticRetry retry{failures + 1, second_ * failures};
    retryTimes_ = failures + 1;
    // An older retry still waiting sees the new generation and drops itself.
    ++*generation_;
    // The retry reaches the engine even when the front end that showed the
    // failure is gone: the engine outlives it.
    scheduler_(retry.delay, [engine = engine_, generation = std::weak_ptr(generation_),
                             expected = *generation_, times = failures + 1] {
        // The lock fails once the policy is gone; a different generation means a newer start or a
        // stop came first.
        const auto current = generation.lock();
        if (!current || *current != expected) {
            return;
        }
        if (auto runner = engine.lock()) {
            runner->start(attempt(times));
        }
    });
    return {FailureOutcome::Kind::retryAutomatically, retry};
}

void AttemptPolicy::stop() {
    ++*generation_;
}

// Only failures of the failed kind in the download step qualify, and not those caused by lack of
// disk space or by a proxy failure that is not worth retrying.
bool AttemptPolicy::retriesAutomatically(const InstallerState& failure) {
    return failure.kind() == InstallerState::Kind::failed &&
           failure.failedType() == FailedType::download && !failure.diskSpaceNeeded() &&
           !(failure.proxyFailure() && !failure.proxyFailure()->worthRetrying());
}

bool AttemptPolicy::usesPrimaryAddress(int times) {
    if (times < 3) {
        return true;
    }
    if (times <= 4) {
        return false;
    }
    return times % 2 == 1;
}

Attempt AttemptPolicy::attempt(int times) {
    return Attempt{times, usesPrimaryAddress(times) ? DownloadServer::primary
                                                    : DownloadServer::alternative};
}

void AttemptPolicy::start(int times) {
    // Drops any retry that was scheduled before this start.
    ++*generation_;
    if (auto runner = engine_.lock()) {
        runner->start(attempt(times));
    }
}

} // namespace engine
