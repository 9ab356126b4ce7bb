// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stop_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <stdexcept>

namespace md::cli {
namespace {

int g_write_end = -1;  // read by the handler only

// Ctrl+C, the system's request to end, and the terminal closing (an ssh
// session dropped): each ends the command the same orderly way.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void WriteStopByte(int) {
    const char byte = 1;
    // Nothing to do when the pipe is full: a stop is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(g_write_end, &byte, 1);
}

}  // namespace

StopOnSignals::StopOnSignals() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot create the signal pipe");
    }
    g_write_end = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    for (const int signal : kStopSignals) {
        std::signal(signal, WriteStopByte);
    }
}

StopOnSignals::~StopOnSignals() {
    for (const int signal : kStopSignals) {
        std::signal(signal, SIG_DFL);
    }
    g_write_end = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

}  // namespace md::cli
