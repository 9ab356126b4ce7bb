#pragma once

#include <QMdiSubWindow>

namespace md {

class CMyZeripView;

// The window of one recording inside the main frame's recordings area: a
// plain child frame around its view, always shown maximised.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
  public:
    explicit CChildFrame(CMyZeripView* view, QWidget* parent = nullptr);

    CMyZeripView* view() const;

  signals:
    // The window is closing; its recording must go (a live one stops first).
    void closing();

  protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace md
