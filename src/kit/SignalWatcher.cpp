#include "kit/SignalWatcher.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kit {

namespace {

int writeEnd = -1;

void forward(int signal) {
    // Only async-signal-safe work here: one byte names the signal.
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
}

} // namespace

SignalWatcher::SignalWatcher(std::initializer_list<int> watched, QObject* parent)
    : QObject(parent) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    writeEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalWatcher::drain);
    for (int signal : watched) {
        struct sigaction action = {};
        action.sa_handler = forward;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

SignalWatcher::~SignalWatcher() {
    notifier_.reset();
    if (pipe_[0] >= 0) {
        ::close(pipe_[0]);
    }
    // The write end stays open: a signal arriving now must not write into a
    // closed or reused descriptor.
}

void SignalWatcher::drain() {
    unsigned char byte = 0;
    while (::read(pipe_[0], &byte, 1) == 1) {
        emit received(byte);
    }
}

} // namespace kit
