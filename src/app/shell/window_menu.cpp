// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/window_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>

#include <algorithm>

#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/long_names.h"

namespace md::shell {
namespace {
const char* const kWindowEntry = "windowEntry";
}

std::vector<QRect> CascadeGeometry(const QSize& space, int count, int step, const QSize& minimum) {
    std::vector<QRect> frames;
    if (count <= 0) {
        return frames;
    }
    step = std::max(1, step);
    const int steps = count - 1;
    // Two thirds of the area, or all that the steps leave, whichever is
    // smaller; never below the minimum.
    const QSize size(
        std::max(minimum.width(), std::min(space.width() * 2 / 3, space.width() - steps * step)),
        std::max(minimum.height(),
                 std::min(space.height() * 2 / 3, space.height() - steps * step)));
    // How many steps fit before a window would reach past the area.
    const int fitting = std::max(
        1, std::min(space.width() - size.width(), space.height() - size.height()) / step + 1);
    for (int i = 0; i < count; ++i) {
        const int offset = (i % fitting) * step;
        frames.emplace_back(QPoint(offset, offset), size);
    }
    return frames;
}

void CascadeWindows(QMdiArea& area) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::StackingOrder)) {
        if (window->isVisible() && !window->isMinimized()) {
            windows << window;
        }
    }
    if (windows.isEmpty()) {
        return;
    }
    // The active window ends in front, at the foot of the staircase.
    QMdiSubWindow* active = area.activeSubWindow();
    if (windows.removeOne(active)) {
        windows << active;
    }
    const int step = area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front());
    const std::vector<QRect> frames =
        CascadeGeometry(area.viewport()->size(), static_cast<int>(windows.size()), step,
                        windows.front()->minimumSizeHint());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        if (window->isMaximized()) {
            window->showNormal();
        }
        window->setGeometry(frames[static_cast<std::size_t>(i)]);
        window->raise();
    }
    if (active != nullptr) {
        area.setActiveSubWindow(active);
    }
}

WindowMenu::WindowMenu(QMenu& menu, QMdiArea& area, const CommandActions& commands)
    : QObject(&menu),
      menu_(menu),
      area_(area),
      commands_(commands),
      entries_(new QActionGroup(this)) {
    menu_.addAction(commands_.action(cmd::kWindowCascade));
    menu_.addAction(commands_.action(cmd::kWindowTile));
    connect(commands_.action(cmd::kWindowCascade), &QAction::triggered, &area_,
            [this] { CascadeWindows(area_); });
    connect(commands_.action(cmd::kWindowTile), &QAction::triggered, &area_,
            &QMdiArea::tileSubWindows);
    connect(&menu_, &QMenu::aboutToShow, this, &WindowMenu::listWindows);
    connect(&area_, &QMdiArea::subWindowActivated, this, &WindowMenu::updateCommands);
    updateCommands();
}

void WindowMenu::updateCommands() {
    // A window that closes is still listed while it is being deactivated.
    int open = 0;
    for (const QMdiSubWindow* window : area_.subWindowList()) {
        open += window->isVisible() ? 1 : 0;
    }
    commands_.action(cmd::kWindowCascade)->setEnabled(open > 0);
    commands_.action(cmd::kWindowTile)->setEnabled(open > 0);
}

void WindowMenu::listWindows() {
    for (QAction* action : menu_.actions()) {
        if (action->property(kWindowEntry).toBool() || action->isSeparator()) {
            menu_.removeAction(action);
            action->deleteLater();
        }
    }
    const QList<QMdiSubWindow*> windows = area_.subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    menu_.addSeparator();
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        ++number;
        QString title = window->windowTitle();
        if (title.isEmpty() && window->widget() != nullptr) {
            title = window->widget()->windowTitle();
        }
        // The first nine get a digit to press; a long title is elided in the middle.
        title = MenuEntryName(title, menu_.font());
        const QString text = number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                         : QStringLiteral("%1 %2").arg(number).arg(title);
        QAction* entry = menu_.addAction(text);
        entry->setProperty(kWindowEntry, true);
        entry->setCheckable(true);
        entry->setChecked(window == area_.activeSubWindow());
        entry->setActionGroup(entries_);
        connect(entry, &QAction::triggered, &area_, [this, window = QPointer(window)] {
            if (window == nullptr) {
                return;
            }
            if (window->isMinimized()) {
                window->showNormal();
            }
            area_.setActiveSubWindow(window);
        });
    }
}

}  // namespace md::shell
