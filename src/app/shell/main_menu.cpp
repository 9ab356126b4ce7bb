// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/tool_icons.h"
#include "app/shell/window_menu.h"

namespace md::shell {
namespace {

// A submenu whose entries are all disabled is disabled itself: it would open
// on nothing but grey entries.
void FollowEntries(QMenu& submenu) {
    const auto update = [&submenu] {
        const QList<QAction*> entries = submenu.actions();
        submenu.menuAction()->setEnabled(
            std::any_of(entries.begin(), entries.end(),
                        [](const QAction* entry) { return entry->isEnabled(); }));
    };
    for (QAction* entry : submenu.actions()) {
        QObject::connect(entry, &QAction::changed, &submenu, update);
    }
    update();
}

}  // namespace

void BuildMainMenu(QMenuBar& bar, const CommandActions& commands, QMdiArea& area) {
    auto item = [&commands](QMenu* menu, int id) { menu->addAction(commands.action(id)); };

    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    item(file, cmd::kFileOpen);
    item(file, cmd::kOpenAsOneRun);
    item(file, cmd::kFileSave);
    item(file, cmd::kFileSaveAs);
    file->addSeparator();
    item(file, cmd::kExportToExcel);
    QMenu* print = file->addMenu(QStringLiteral("&Print"));
    item(print, cmd::kPrintGraph);
    item(print, cmd::kPrintData);
    FollowEntries(*print);
    file->addSeparator();
    for (int k = 0; k < cmd::kRecentFileCount; ++k) {
        item(file, cmd::kFileMru1 + k);
    }
    file->addSeparator();
    item(file, cmd::kFileClose);
    item(file, cmd::kAppExit);

    QMenu* view = bar.addMenu(QStringLiteral("&View"));
    item(view, cmd::kViewToolbar);
    item(view, cmd::kViewStatusBar);
    item(view, cmd::kViewDisplayPanel);

    QMenu* port = bar.addMenu(QStringLiteral("&Com Port"));
    item(port, cmd::kConnectBle);
    port->addSeparator();
    item(port, cmd::kReconnect);

    QMenu* real_time = bar.addMenu(QStringLiteral("&Real Time"));
    item(real_time, cmd::kStart);
    item(real_time, cmd::kStop);
    real_time->addSeparator();
    item(real_time, cmd::kWholeRun);

    item(bar.addMenu(QStringLiteral("Data&Logger")), cmd::kDownloadLogger);
    item(bar.addMenu(QStringLiteral("&Graph Setting")), cmd::kGraphSetting);
    QMenu* window = bar.addMenu(QStringLiteral("&Window"));
    item(window, cmd::kWholeRun);
    item(window, cmd::kOscWindow);
    new WindowMenu(*window, area, commands);

    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    item(help, cmd::kHelp);
    item(help, cmd::kAppAbout);
}

QToolBar* BuildMainToolBar(const CommandActions& commands, QWidget* parent) {
    auto* bar = new QToolBar(QStringLiteral("Toolbar"), parent);
    bar->setObjectName(QStringLiteral("MainToolBar"));
    bar->setIconSize(QSize(30, 30));
    bar->setMovable(true);

    const struct {
        int id;
        ToolGlyph glyph;
        const char* tip;
    } buttons[] = {
        {cmd::kFileOpen, ToolGlyph::Open, "Open"},
        {cmd::kFileSave, ToolGlyph::Save, "Save"},
        {cmd::kExportToExcel, ToolGlyph::Export, "Export To Excel"},
        {cmd::kStart, ToolGlyph::Start, "Start"},
        {cmd::kStop, ToolGlyph::Stop, "Stop"},
        {cmd::kPrintGraph, ToolGlyph::PrintGraph, "Print Graph"},
        {cmd::kAppAbout, ToolGlyph::About, "About"},
    };
    for (const auto& button : buttons) {
        QAction* action = commands.action(button.id);
        action->setIcon(ToolIcon(button.glyph));
        action->setToolTip(QString::fromLatin1(button.tip));
        bar->addAction(action);
    }
    // The icons belong to the tool bar; the menus show text only.
    for (QAction* action : bar->actions()) {
        action->setIconVisibleInMenu(false);
    }
    return bar;
}

}  // namespace md::shell
