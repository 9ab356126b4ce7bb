// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <stdexcept>

namespace md::base {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Touched by the handler only through these two.
volatile std::sig_atomic_t g_requested = 0;
int g_write_end = -1;

void OnStopSignal(int) {
    g_requested = 1;
    const char byte = 1;
    // Nothing to do when the pipe is full: a stop is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(g_write_end, &byte, 1);
}

}  // namespace

StopSignals::StopSignals() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot create the signal pipe");
    }
    g_requested = 0;
    g_write_end = pipe_[1];
    for (const int signal : kStopSignals) {
        std::signal(signal, OnStopSignal);
    }
}

StopSignals::~StopSignals() {
    for (const int signal : kStopSignals) {
        std::signal(signal, SIG_DFL);
    }
    g_write_end = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

bool StopSignals::requested() const {
    return g_requested != 0;
}

void StopSignals::drain() const {
    char bytes[16];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace md::base
