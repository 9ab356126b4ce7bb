// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QMainWindow;
class QStatusBar;

namespace md::shell {

// The pane that tells the state of the link to the meter: "Not connected",
// "Connected to C4:BE:…", or "No data" while a connected meter is silent.
class LinkStatusPane : public QLabel {
    Q_OBJECT
  public:
    explicit LinkStatusPane(QWidget* parent = nullptr);

    void setNotConnected();
    // `adapter` names the computer's adapter the link goes through; empty for the dongle.
    void setConnected(const QString& mac, const QString& adapter = {});
    void setNoData();
    // Data flows (again): a silent link is connected once more.
    void dataArrived();

  private:
    enum class State { NotConnected, Connected, NoData };
    void present(State state);

    State state_ = State::NotConnected;
    QString mac_;
    QString adapter_;
};

// The status bar: the message pane, idle text "Ready", the link's state (the
// meter's pane `link_status`, which the bar takes), then the CAPS, NUM and
// SCRL indicator panes.
QStatusBar* BuildStatusBar(QMainWindow& window, LinkStatusPane* link_status);

}  // namespace md::shell
