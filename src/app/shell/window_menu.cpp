#include "app/shell/window_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"

namespace md::shell {
namespace {
const char* const kWindowEntry = "windowEntry";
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
            &QMdiArea::cascadeSubWindows);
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
        // The first nine get a digit to press.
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
