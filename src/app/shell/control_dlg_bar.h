#pragma once

#include <QToolBar>

namespace md::shell {

// The graph tool bar (dialog bar 103): the tools of the active recording's
// trend graph. Each button carries its command id as data; "Big" and "Small"
// exist but are hidden. The buttons stay disabled until recording windows can
// receive their commands.
class CControlDlgBar : public QToolBar {
    Q_OBJECT
  public:
    explicit CControlDlgBar(QWidget* parent = nullptr);

    QAction* tool(int command_id) const;
    // Enables or disables every tool at once (they act on the active view).
    void setToolsEnabled(bool enabled);

  signals:
    void toolCommand(int command_id);
};

}  // namespace md::shell
