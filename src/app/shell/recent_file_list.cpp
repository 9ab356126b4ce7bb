// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/recent_file_list.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QSettings>

#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/long_names.h"

namespace md::shell {
namespace {
const QString kSection = QStringLiteral("Recent File List");
}

RecentFileList::RecentFileList(CommandActions& commands, QSettings& store, QObject* parent)
    : QObject(parent), commands_(commands), store_(store) {
    for (int k = 0; k < cmd::kRecentFileCount; ++k) {
        connect(commands_.action(cmd::kFileMru1 + k), &QAction::triggered, this, [this, k] {
            if (k < files_.size()) {
                emit openRequested(files_.at(k));
            }
        });
    }
    load();
    updateActions();
}

void RecentFileList::add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files_.removeAll(absolute);
    files_.prepend(absolute);
    while (files_.size() > cmd::kRecentFileCount) {
        files_.removeLast();
    }
    save();
    updateActions();
}

void RecentFileList::load() {
    store_.beginGroup(kSection);
    for (int k = 1; k <= cmd::kRecentFileCount; ++k) {
        const QString path = store_.value(QStringLiteral("File%1").arg(k)).toString();
        if (!path.isEmpty()) {
            files_.append(path);
        }
    }
    store_.endGroup();
}

void RecentFileList::save() {
    store_.beginGroup(kSection);
    for (int k = 1; k <= cmd::kRecentFileCount; ++k) {
        const QString key = QStringLiteral("File%1").arg(k);
        if (k <= files_.size()) {
            store_.setValue(key, files_.at(k - 1));
        } else {
            store_.remove(key);
        }
    }
    store_.endGroup();
    store_.sync();
}

void RecentFileList::updateActions() {
    for (int k = 0; k < cmd::kRecentFileCount; ++k) {
        QAction* action = commands_.action(cmd::kFileMru1 + k);
        if (k < files_.size()) {
            action->setText(QStringLiteral("&%1 %2").arg(k + 1).arg(
                MenuEntryName(QFileInfo(files_.at(k)).fileName(), QApplication::font("QMenu"))));
            action->setToolTip(files_.at(k));
            action->setEnabled(true);
            action->setVisible(true);
        } else {
            action->setText(QStringLiteral("Recent File"));
            action->setEnabled(false);
            action->setVisible(k == 0 && files_.isEmpty());
        }
    }
}

}  // namespace md::shell
