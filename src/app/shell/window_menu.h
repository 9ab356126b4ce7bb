#pragma once

#include <QObject>

class QActionGroup;
class QMdiArea;
class QMenu;

namespace md::shell {

class CommandActions;

// The "Window" menu of the recordings area: Cascade and Tile, then one entry
// per open recording window ("&1 New File1", ...), the active one checked;
// choosing an entry brings that window to the front.
class WindowMenu : public QObject {
    Q_OBJECT
  public:
    WindowMenu(QMenu& menu, QMdiArea& area, const CommandActions& commands);

  private:
    void listWindows();
    void updateCommands();

    QMenu& menu_;
    QMdiArea& area_;
    const CommandActions& commands_;
    QActionGroup* entries_;  // the window entries: one checked at a time
};

}  // namespace md::shell
