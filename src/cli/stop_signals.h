// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ctrl+C, SIGTERM and SIGHUP (the terminal closed) end the event loop the way
// a quit does, so that the command closes the link and saves what it holds. The handler only writes
// a byte to a pipe; the event loop wakes on it (no polling, so an idle command sleeps between the
// meter's readings).

#include <QObject>

class QSocketNotifier;

namespace md::cli {

class StopOnSignals : public QObject {
  public:
    // Installs the handlers for SIGINT, SIGTERM and SIGHUP; one object at a time.
    StopOnSignals();
    // Restores the default handlers.
    ~StopOnSignals() override;

    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

  private:
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace md::cli
