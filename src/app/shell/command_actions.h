// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>

class QAction;
class QWidget;

namespace md::shell {

// Every command of the main frame as one QAction, keyed by its command id.
// Menus, the tool bars and the accelerators share these actions, so a command
// is enabled or disabled in one place. Commands whose windows are built later
// start disabled; the code that brings them connects `triggered` and enables
// them.
class CommandActions : public QObject {
    Q_OBJECT
  public:
    // The actions are added to `window` so that their shortcuts work wherever
    // the focus is inside it.
    explicit CommandActions(QWidget* window);

    // The action of command `id`; nullptr for an unknown id.
    QAction* action(int id) const;
    QList<int> ids() const;

    // The command id an action carries (its data), or 0.
    static int idOf(const QAction* action);

  private:
    QAction* add(int id, const QString& text, bool enabled);

    QWidget* window_;
    QHash<int, QAction*> actions_;
};

}  // namespace md::shell
