// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

class QSettings;

namespace md::shell {

class CommandActions;

// The File menu's list of the four most recently used recordings, kept in the
// per-user settings under "Recent File List" as "File1".."File4". With no
// entry, the menu shows one disabled "Recent File" item.
class RecentFileList : public QObject {
    Q_OBJECT
  public:
    RecentFileList(CommandActions& commands, QSettings& store, QObject* parent = nullptr);

    // Puts `path` first (moving it up if it is listed already) and saves the list.
    void add(const QString& path);
    QStringList files() const { return files_; }

  signals:
    void openRequested(const QString& path);

  private:
    void load();
    void save();
    void updateActions();

    CommandActions& commands_;
    QSettings& store_;
    QStringList files_;
};

}  // namespace md::shell
