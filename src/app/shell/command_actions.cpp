// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/command_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "app/shell/command_ids.h"

namespace md::shell {

CommandActions::CommandActions(QWidget* window) : QObject(window), window_(window) {
    // MENU 128. A tab separates the text from the shortcut shown beside it.
    add(cmd::kFileOpen, QStringLiteral("&Open...\tCtrl+O"), false);
    add(cmd::kOpenAsOneRun, QStringLiteral("Open as One &Run..."), true);
    add(cmd::kFileSave, QStringLiteral("&Save"), false);
    add(cmd::kFileSaveAs, QStringLiteral("Save as"), false);
    add(cmd::kExportToExcel, QStringLiteral("&Export To Excel"), false);
    add(cmd::kPrintGraph, QStringLiteral("&Graph"), false);
    add(cmd::kPrintData, QStringLiteral("&Data"), false);
    add(cmd::kFileClose, QStringLiteral("&Close"), false);
    add(cmd::kAppExit, QStringLiteral("E&xit"), true);
    add(cmd::kViewToolbar, QStringLiteral("&Toolbar"), true)->setCheckable(true);
    add(cmd::kViewStatusBar, QStringLiteral("&Status Bar"), true)->setCheckable(true);
    // Beyond MENU 128: the docked meter panel can be found again once closed,
    // and the recording windows arranged.
    add(cmd::kViewDisplayPanel, QStringLiteral("&Display Panel"), true)->setCheckable(true);
    add(cmd::kWindowCascade, QStringLiteral("&Cascade"), false);
    add(cmd::kWindowTile, QStringLiteral("&Tile"), false);
    add(cmd::kConnectBle, QStringLiteral("ConnectBle"), true);
    add(cmd::kReconnect, QStringLiteral("Reconnect Automatically"), true)->setCheckable(true);
    add(cmd::kStart, QStringLiteral("Start"), true);
    add(cmd::kStop, QStringLiteral("Stop"), false);
    add(cmd::kWholeRun, QStringLiteral("&Whole Run"), true);
    add(cmd::kOscWindow, QStringLiteral("&OSC"), false);
    add(cmd::kDownloadLogger, QStringLiteral("Download Multimeter Logger"), false);
    add(cmd::kGraphSetting, QStringLiteral("Setting"), false);
    add(cmd::kHelp, QStringLiteral("&Help"), true);
    add(cmd::kAppAbout, QStringLiteral("&About"), true);

    // ACCELERATORS 128. Ctrl+O and Ctrl+S belong to menu items; the others
    // have no item. Commands without a handler stay disabled, so their keys
    // reach the focused widget unchanged.
    action(cmd::kFileOpen)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    action(cmd::kFileSave)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    add(cmd::kFileNew, QStringLiteral("New"), false)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    add(cmd::kNextPane, QStringLiteral("Next Pane"), false)->setShortcut(QKeySequence(Qt::Key_F6));
    add(cmd::kPrevPane, QStringLiteral("Previous Pane"), false)
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    add(cmd::kEditUndo, QStringLiteral("Undo"), false)
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    add(cmd::kEditCut, QStringLiteral("Cut"), false)
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    add(cmd::kEditCopy, QStringLiteral("Copy"), false)
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    add(cmd::kEditPaste, QStringLiteral("Paste"), false)
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});

    // Beyond ACCELERATORS 128: F1 opens the manual, as in other desktop programs.
    action(cmd::kHelp)->setShortcut(QKeySequence(Qt::Key_F1));

    // The recent-file entries; RecentFileList fills their texts.
    for (int k = 0; k < cmd::kRecentFileCount; ++k) {
        add(cmd::kFileMru1 + k, QStringLiteral("Recent File"), false);
    }
}

QAction* CommandActions::add(int id, const QString& text, bool enabled) {
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setEnabled(enabled);
    // The tool tip is the menu text without its mnemonic and shortcut part.
    action->setToolTip(QString(text).section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
    window_->addAction(action);
    actions_.insert(id, action);
    return action;
}

QAction* CommandActions::action(int id) const {
    return actions_.value(id, nullptr);
}

QList<int> CommandActions::ids() const {
    return actions_.keys();
}

int CommandActions::idOf(const QAction* action) {
    return action == nullptr ? 0 : action->data().toInt();
}

}  // namespace md::shell
