// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMdiArea;
class QMenuBar;
class QToolBar;
class QWidget;

namespace md::shell {

class CommandActions;

// MENU 128: File, View, Com Port, Real Time, DataLogger, Graph Setting, Help;
// and, before Help, the "Window" menu of the recordings `area`.
void BuildMainMenu(QMenuBar& bar, const CommandActions& commands, QMdiArea& area);

// TOOLBAR 217: Open, Save, Export, Start, Stop, Print Graph, About; 30x30 buttons.
QToolBar* BuildMainToolBar(const CommandActions& commands, QWidget* parent);

}  // namespace md::shell
