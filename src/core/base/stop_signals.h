// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ctrl+C, the system's request to end and the terminal closing (SIGINT,
// SIGTERM, SIGHUP: an ssh session dropped) each ask a program to end the
// same orderly way: it closes its link and saves what it holds. The handler
// only sets a flag and writes a byte to a pipe, so a loop can look at the
// flag and an event loop can sleep until the pipe wakes it.

namespace md::base {

class StopSignals {
  public:
    // Installs the handlers; one object at a time. Throws std::runtime_error
    // when the pipe cannot be made.
    StopSignals();
    // Restores the default handlers.
    ~StopSignals();

    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // One of the signals came.
    bool requested() const;
    // Readable once one of the signals came; drain() empties it.
    int wakeDescriptor() const { return pipe_[0]; }
    void drain() const;

  private:
    int pipe_[2] = {-1, -1};
};

}  // namespace md::base
