// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/control_dlg_bar.h"

#include <QAction>
#include <QActionGroup>

#include "app/graph/graph_dlg.h"
#include "app/shell/command_ids.h"
#include "app/shell/tool_icons.h"

namespace md::shell {
namespace {

using graph::CGraphDlg;

// Property of a tool button: the graph tool it selects (none for "All").
constexpr char kToolMode[] = "toolMode";

}  // namespace

CControlDlgBar::CControlDlgBar(QWidget* parent)
    : QToolBar(QStringLiteral("Graph"), parent), tools_(new QActionGroup(this)) {
    setObjectName(QStringLiteral("ControlDlgBar"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
    tools_->setExclusive(true);

    const struct {
        int id;
        const char* caption;
        ToolGlyph glyph;
        int tool_mode;  // 0: a command, not a tool
        bool visible;
    } tools[] = {
        {cmd::kToolMove, "Move", ToolGlyph::Move, CGraphDlg::Move, true},
        {cmd::kToolRect, "Rect", ToolGlyph::Rect, CGraphDlg::Rect, true},
        {cmd::kToolYBig, "YBig", ToolGlyph::YBig, CGraphDlg::YBig, true},
        {cmd::kToolXBig, "XBig", ToolGlyph::XBig, CGraphDlg::XBig, true},
        {cmd::kToolBig, "Big", ToolGlyph::Big, CGraphDlg::Big, false},
        {cmd::kToolSmall, "Small", ToolGlyph::Small, CGraphDlg::Small, false},
        {cmd::kToolShow, "Show", ToolGlyph::Show, CGraphDlg::Show, true},
        {cmd::kToolAll, "All", ToolGlyph::All, 0, true},
        {cmd::kToolFft, "FFT", ToolGlyph::Fft, CGraphDlg::Fft, true},
    };
    for (const auto& entry : tools) {
        QAction* action = addAction(ToolIcon(entry.glyph), QString::fromLatin1(entry.caption));
        action->setData(entry.id);
        action->setVisible(entry.visible);
        action->setEnabled(false);
        action->setProperty(kToolMode, entry.tool_mode);
        const int mode = entry.tool_mode;
        if (mode == 0) {
            connect(action, &QAction::triggered, this, &CControlDlgBar::showAllChosen);
            continue;
        }
        action->setCheckable(true);
        tools_->addAction(action);
        connect(action, &QAction::triggered, this, [this, mode] { emit toolChosen(mode); });
    }
}

QAction* CControlDlgBar::tool(int command_id) const {
    for (QAction* action : actions()) {
        if (action->data().toInt() == command_id) {
            return action;
        }
    }
    return nullptr;
}

void CControlDlgBar::setToolsEnabled(bool enabled) {
    for (QAction* action : actions()) {
        action->setEnabled(enabled);
    }
}

void CControlDlgBar::showCurrentTool(int tool_mode) {
    for (QAction* action : tools_->actions()) {
        if (action->property(kToolMode).toInt() == tool_mode) {
            action->setChecked(true);
            return;
        }
    }
    if (QAction* checked = tools_->checkedAction()) {
        checked->setChecked(false);  // an exclusive group keeps one unless told otherwise
    }
}

}  // namespace md::shell
