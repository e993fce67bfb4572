#pragma once

namespace kit {

// How many connections one download runs. It starts with one; each step
// doubles the count while the step raised the throughput by a tenth or more,
// up to the maximum, and goes back to the best count as soon as a step does
// not; a server that turns a connection away holds the count at those it
// still serves. Fed with measurements, it keeps no time of its own.
class ConnectionRamp {
public:
    enum class Step { hold, up, back };

    // A step pays when the throughput grows by at least this factor.
    static constexpr double gainWorthAStep = 1.1;

    explicit ConnectionRamp(int maximum);

    // How many connections should run now.
    int target() const { return target_; }
    // No step is to come.
    bool settled() const { return settled_; }
    int bestCount() const { return bestCount_; }
    double bestRate() const { return bestRate_; }

    // count connections together received bytesPerSecond over a whole window.
    // A count other than the target (connections still coming up or going)
    // changes nothing.
    Step measured(int count, double bytesPerSecond);
    // The server answered another connection with "busy" or not at all while
    // working connections ran: no more than those.
    void refused(int working);
    // No more steps: the count stays the best one found.
    void hold();

private:
    const int maximum_;
    int target_ = 1;
    int bestCount_ = 0;
    double bestRate_ = 0;
    bool settled_ = false;
};

} // namespace kit
