// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The folder each kind of file was last chosen in, so that the next file
// dialog for that kind starts there, in this run and the next: kept in the
// program's own settings ("Folders/Recordings", "Folders/Exports",
// "Folders/LoggerGroups") once the program names them, in memory before (the
// tests, a program without settings).

#include <QString>

class QSettings;

namespace md::io {

enum class FileKind {
    Recordings,    // ".mLog" recordings and ".osc" captures, opened and saved
    Exports,       // spreadsheets, CSV and PDF files written for other programs
    LoggerGroups,  // the logger's groups saved as recordings
};

class FileFolders {
  public:
    // From now on the folders are kept in `settings` (which outlives its use).
    static void keepIn(QSettings* settings);
    // The folder last used for `kind`; empty when there is none.
    static QString folder(FileKind kind);
    // Where a dialog for `kind` starts: `name` in the folder last used for
    // it. A name that names its own folder, or no folder remembered: `name`.
    static QString startPath(FileKind kind, const QString& name = {});
    // The user chose `path`: a file (its folder is kept), or a folder.
    static void remember(FileKind kind, const QString& path);
};

}  // namespace md::io
