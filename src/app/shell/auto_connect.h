#pragma once

#include <QObject>

namespace md {

class CMainFrame;

// --autoconnect: does what a user does to reach the meter — "ConnectBle",
// "Scan", select the first device listed, "Connect" — through the same
// dialog and buttons, so an unattended demo shows a live meter.
class AutoConnect : public QObject {
    Q_OBJECT
  public:
    explicit AutoConnect(CMainFrame& frame);

  private:
    void start();
    void onFirstDevice();

    CMainFrame& frame_;
    bool chosen_ = false;
};

}  // namespace md
