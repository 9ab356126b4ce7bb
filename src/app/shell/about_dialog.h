// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace md::shell {

// DIALOG 100: the application icon, the program's name and version, and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace md::shell
