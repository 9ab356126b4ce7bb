// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QApplication;

namespace md::shell {

// The application object: reads the command line, hands a file to a running
// instance when there is one, then creates and shows the main frame.
class CMyZeripApp {
  public:
    explicit CMyZeripApp(QApplication& app) : app_(app) {}
    // Runs the program; returns its exit code.
    int run(const QStringList& arguments);

  private:
    QApplication& app_;
};

}  // namespace md::shell
