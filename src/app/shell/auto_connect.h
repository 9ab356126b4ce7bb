// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace md::shell {

class CMainFrame;

// --autoconnect: does what a user does to reach the meter — "ConnectBle",
// "Scan" through the remembered dongle or adapter, select the meter
// connected to last time (or the first device listed), "Connect" — through
// the same dialog and buttons, so an unattended demo shows a live meter. With
// `start_recording` it then chooses Real Time > Start once readings arrive,
// so the demo also shows a recording growing.
class AutoConnect : public QObject {
    Q_OBJECT
  public:
    explicit AutoConnect(CMainFrame& frame, bool start_recording = false);

  private:
    static constexpr int kFirstDeviceAfterMs = 6000;

    void start();
    void onFirstDevice();
    void choose(int row);
    void onReading();

    CMainFrame& frame_;
    bool chosen_ = false;
    bool start_recording_;
};

}  // namespace md::shell
