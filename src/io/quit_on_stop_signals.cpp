// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/quit_on_stop_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

namespace md::io {

QuitOnStopSignals::QuitOnStopSignals() {
    auto* notifier = new QSocketNotifier(signals_.wakeDescriptor(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        signals_.drain();
        QCoreApplication::quit();
    });
}

}  // namespace md::io
