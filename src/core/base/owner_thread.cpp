// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/owner_thread.h"

#include <cstdio>
#include <cstdlib>

namespace md::base {

// Binds the state to the first thread that checks it through one atomic exchange; when that fails,
// `unbound` receives the current owner for the comparison.
void OwnerThread::check(const char* what) {
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id unbound{};
    if (owner_.compare_exchange_strong(unbound, self) || unbound == self) {
        return;
    }
    std::fprintf(stderr, "meterdesk: %s changed outside its owning thread\n", what);
    std::abort();
}

}  // namespace md::base
