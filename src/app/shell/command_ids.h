// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Command identifiers of the main frame's menu, accelerators and tool bars.
// Each QAction carries its identifier as data, so code and tests find an action
// by the same number the menu resource uses.
namespace md::shell::cmd {

inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFileMru1 = 57616;  // 57616..57619: the four recent files
inline constexpr int kRecentFileCount = 4;
inline constexpr int kAppExit = 57665;
inline constexpr int kAppAbout = 57664;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditPaste = 57637;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kViewDisplayPanel = 59394;
inline constexpr int kWindowCascade = 57650;
inline constexpr int kWindowTile = 57651;

inline constexpr int kExportToExcel = 32793;
inline constexpr int kPrintGraph = 32798;
inline constexpr int kPrintData = 32799;
inline constexpr int kConnectBle = 32823;
inline constexpr int kStart = 32787;
inline constexpr int kStop = 32788;
inline constexpr int kDownloadLogger = 32816;
inline constexpr int kGraphSetting = 32780;
inline constexpr int kHelp = 32811;
// Com Port > "Reconnect Automatically" (checkable; the program's own setting).
inline constexpr int kReconnect = 32900;
// The whole run of recordings as one graph: Real Time and Window > "Whole
// Run", File > "Open as One Run..." (the program's own commands).
inline constexpr int kWholeRun = 32901;
inline constexpr int kOpenAsOneRun = 32902;
// Window > "OSC": the oscilloscope window to the front (the program's own command).
inline constexpr int kOscWindow = 32903;

// Graph tool bar commands, sent to the active recording view.
inline constexpr int kToolMove = 32771;
inline constexpr int kToolRect = 32772;
inline constexpr int kToolXBig = 32773;
inline constexpr int kToolYBig = 32774;
inline constexpr int kToolBig = 32775;
inline constexpr int kToolSmall = 32776;
inline constexpr int kToolShow = 32777;
inline constexpr int kToolAll = 32778;
inline constexpr int kToolFft = 32792;

}  // namespace md::shell::cmd
