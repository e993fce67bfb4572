#pragma once

#include "kit/platform/NetworkMonitor.h"
#include "kit/platform/SleepInhibitor.h"
#include "kit/platform/SleepMonitor.h"

#include <functional>
#include <string>
#include <vector>

// Stand-ins for the system's reports, for unit tests of what the engine does
// with them. The real monitors are tested against the services' own D-Bus
// interfaces, played on a bus of the tests' own.
namespace testing_support {

class ReportedNetwork final : public kit::NetworkMonitor {
public:
    kit::NetworkStatus now;

    kit::NetworkStatus status() const override { return now; }
    void setChangeHandler(std::function<void(const kit::NetworkStatus&)> handler) override {
        handler_ = std::move(handler);
    }

    void report(kit::NetworkStatus::Reachability reachability, std::string primary = "/wired") {
        now = {reachability, std::move(primary), {}};
        if (handler_) {
            handler_(now);
        }
    }

private:
    std::function<void(const kit::NetworkStatus&)> handler_;
};

class ReportedSleep final : public kit::SleepMonitor {
public:
    void setHandler(std::function<void(bool)> handler) override { handler_ = std::move(handler); }
    void report(bool goingToSleep) {
        if (handler_) {
            handler_(goingToSleep);
        }
    }

private:
    std::function<void(bool)> handler_;
};

class CountingInhibitor final : public kit::SleepInhibitor {
public:
    // Each hold's reason, in order.
    std::vector<std::string> holds;
    int releases = 0;

    void hold(const std::string& reason) override {
        if (!held_) {
            holds.push_back(reason);
        }
        held_ = true;
    }
    void release() override {
        if (held_) {
            ++releases;
        }
        held_ = false;
    }
    bool isHeld() const override { return held_; }

private:
    bool held_ = false;
};

} // namespace testing_support
