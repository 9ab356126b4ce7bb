// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QActionGroup;
class QMdiArea;
class QMenu;

namespace md::shell {

class CommandActions;

// Window > Cascade: `count` windows in an area of `space`, each `step`
// pixels (a caption) lower and to the right of the one before, all of one
// size: two thirds of the area, at least `minimum`, at most what leaves room
// for the steps. The staircase starts again at the top when it would leave
// the area.
std::vector<QRect> CascadeGeometry(const QSize& space, int count, int step, const QSize& minimum);

// Arranges the area's windows that are not minimised so, the active one in front.
void CascadeWindows(QMdiArea& area);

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
