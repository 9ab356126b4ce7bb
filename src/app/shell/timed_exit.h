// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace md::shell {

// For unattended runs (the demo on a headless machine): after a delay, saves a
// picture of the window when asked to, then closes it through the normal
// shutdown path.
class TimedExit : public QObject {
    Q_OBJECT
  public:
    TimedExit(QWidget& window, QString screenshot_file, int delay_ms);

  private:
    void finish();

    QWidget& window_;
    QString screenshot_file_;
};

// Saves a picture of `window` as it is drawn now. False when the file cannot be written.
bool SaveWindowPicture(QWidget& window, const QString& path);

}  // namespace md::shell
