// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The thread that alone may change a piece of state. The first check binds it
// (single-threaded programs and tests need nothing more); a host that runs the
// state on a thread of its own binds that thread when it starts there. A
// change from any other thread is a wiring fault that would race silently, so
// it ends the program at once, in every build.

#include <atomic>
#include <thread>

namespace md::base {

class OwnerThread {
  public:
    // The calling thread owns the state from now on.
    void bind() { owner_.store(std::this_thread::get_id()); }
    // Ends the program unless the calling thread owns the state. `what` names
    // the state in the message.
    void check(const char* what);

  private:
    std::atomic<std::thread::id> owner_{};
};

}  // namespace md::base
