#pragma once

class QMainWindow;
class QStatusBar;

namespace md {

// The status bar: the message pane, idle text "Ready", then the CAPS, NUM and
// SCRL indicator panes.
QStatusBar* BuildStatusBar(QMainWindow& window);

}  // namespace md
