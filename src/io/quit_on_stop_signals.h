// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ctrl+C, SIGTERM and SIGHUP end the event loop the way a quit does: the
// loop sleeps until the signal's byte wakes it (no polling, so an idle
// program sleeps between the meter's readings).

#include "core/base/stop_signals.h"

#include <QObject>

namespace md::io {

class QuitOnStopSignals : public QObject {
  public:
    // Installs the handlers for SIGINT, SIGTERM and SIGHUP; one object at a
    // time. The running QCoreApplication quits on the first.
    QuitOnStopSignals();

  private:
    base::StopSignals signals_;
};

}  // namespace md::io
