// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMdiSubWindow>

#include <functional>

namespace md::recordings_ui {

class CMyZeripView;

// The window of one recording inside the main frame's recordings area: a
// plain child frame around its view, always shown maximised.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
  public:
    explicit CChildFrame(CMyZeripView* view, QWidget* parent = nullptr);

    CMyZeripView* view() const;

    // Asked before the window closes; a false answer keeps it open.
    void setCloseGuard(std::function<bool()> guard) { close_guard_ = std::move(guard); }

  signals:
    // The window is closing; its recording must go (a live one stops first).
    void closing();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::function<bool()> close_guard_;
};

}  // namespace md::recordings_ui
