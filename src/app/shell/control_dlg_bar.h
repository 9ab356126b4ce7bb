// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolBar>

class QActionGroup;

namespace md::shell {

// The graph tool bar (dialog bar 103): the tools of the active recording's
// trend graph. Each button carries its command id as data; "Big" and "Small"
// exist but are hidden. The tool buttons are checkable, one at a time, and
// show the tool of the active recording window; "All" is a plain command.
class CControlDlgBar : public QToolBar {
    Q_OBJECT
  public:
    explicit CControlDlgBar(QWidget* parent = nullptr);

    QAction* tool(int command_id) const;
    // Enables or disables every tool at once (they act on the active view).
    void setToolsEnabled(bool enabled);
    // Checks the button of `tool_mode` (a graph ToolMode); none for 0.
    void showCurrentTool(int tool_mode);

  signals:
    // A tool button: the active graph takes `tool_mode`.
    void toolChosen(int tool_mode);
    // "All": the active graph shows its full range.
    void showAllChosen();

  private:
    QActionGroup* tools_;
};

}  // namespace md::shell
