// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "core/protocol/meter_events.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace md::logger_ui {

// The logger download's progress window: no caption, two bars one above the
// other (the blocks of the current group, the finished groups) and a Cancel
// button. It never blocks the event loop: the main frame shows it, moves its
// bars from the download's progress steps and hides it when the download ends.
class CWaitDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CWaitDlg(QWidget* parent = nullptr);

    // One progress step; a reset sets the bar's range and puts it at 0.
    void apply(const protocol::LoggerProgress& progress);
    // Ready for a new download or transfer: both bars at 0, Cancel enabled.
    void reset();

    QProgressBar* blocksBar() const { return blocks_; }
    QProgressBar* groupsBar() const { return groups_; }
    QPushButton* cancelButton() const { return cancel_; }

  signals:
    // The user asked to end the download (Cancel or Escape); the dialog stays
    // until the download says it has ended.
    void cancelRequested();

  public slots:
    void reject() override;

  private:
    void updateTexts();

    QLabel* blocks_text_;
    QProgressBar* blocks_;
    QLabel* groups_text_;
    QProgressBar* groups_;
    QPushButton* cancel_;
};

}  // namespace md::logger_ui
