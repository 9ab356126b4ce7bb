// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Calls handed from one thread to another through Qt's event queue.
//
// Qt as the distribution builds it synchronises its event queue and
// BlockingQueuedConnection with futexes that ThreadSanitizer cannot see. In a
// ThreadSanitizer build these helpers state what Qt guarantees (a queued call
// happens after everything its caller did before posting it; a waiting caller
// resumes after the call), so that its reports are about this program's own
// sharing. In other builds the marks compile to nothing.
#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define MD_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MD_THREAD_SANITIZER 1
#endif
#endif

#if defined(MD_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

namespace md::io {

// Everything this thread did before is visible to a thread that then calls
// TakeOver with the same token.
inline void HandOver([[maybe_unused]] const void* token) {
#if defined(MD_THREAD_SANITIZER)
    __tsan_release(const_cast<void*>(token));
#endif
}

inline void TakeOver([[maybe_unused]] const void* token) {
#if defined(MD_THREAD_SANITIZER)
    __tsan_acquire(const_cast<void*>(token));
#endif
}

// Runs `call` on the thread of `target`, later (a queued call).
template <typename Call>
void PostTo(QObject* target, Call call) {
    HandOver(target);
    QMetaObject::invokeMethod(
        target,
        [target, call = std::move(call)]() mutable {
            TakeOver(target);
            call();
        },
        Qt::QueuedConnection);
}

// Runs `call` on the thread of `target` and waits for it to finish; the
// caller must not be on that thread.
template <typename Call>
void CallAndWait(QObject* target, Call&& call) {
    HandOver(target);
    QMetaObject::invokeMethod(
        target,
        [target, &call] {
            TakeOver(target);
            call();
            HandOver(target);
        },
        Qt::BlockingQueuedConnection);
    TakeOver(target);
}

}  // namespace md::io
