#include "app/shell/control_dlg_bar.h"

#include <QAction>

#include "app/shell/command_ids.h"
#include "app/shell/tool_icons.h"

namespace md::shell {

CControlDlgBar::CControlDlgBar(QWidget* parent) : QToolBar(QStringLiteral("Graph"), parent) {
    setObjectName(QStringLiteral("ControlDlgBar"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));

    const struct {
        int id;
        const char* caption;
        ToolGlyph glyph;
        bool visible;
    } tools[] = {
        {cmd::kToolMove, "Move", ToolGlyph::Move, true},
        {cmd::kToolRect, "Rect", ToolGlyph::Rect, true},
        {cmd::kToolYBig, "YBig", ToolGlyph::YBig, true},
        {cmd::kToolXBig, "XBig", ToolGlyph::XBig, true},
        {cmd::kToolBig, "Big", ToolGlyph::Big, false},
        {cmd::kToolSmall, "Small", ToolGlyph::Small, false},
        {cmd::kToolShow, "Show", ToolGlyph::Show, true},
        {cmd::kToolAll, "All", ToolGlyph::All, true},
        {cmd::kToolFft, "FFT", ToolGlyph::Fft, true},
    };
    for (const auto& entry : tools) {
        QAction* action = addAction(ToolIcon(entry.glyph), QString::fromLatin1(entry.caption));
        action->setData(entry.id);
        action->setVisible(entry.visible);
        action->setEnabled(false);
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { emit toolCommand(id); });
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

}  // namespace md::shell
