// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/file_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

namespace md::io {
namespace {

QSettings* g_settings = nullptr;

QHash<FileKind, QString>& InMemory() {
    static QHash<FileKind, QString> folders;
    return folders;
}

QString KeyOf(FileKind kind) {
    switch (kind) {
        case FileKind::Recordings:
            return QStringLiteral("Folders/Recordings");
        case FileKind::Exports:
            return QStringLiteral("Folders/Exports");
        case FileKind::LoggerGroups:
            return QStringLiteral("Folders/LoggerGroups");
    }
    return {};
}

}  // namespace

void FileFolders::keepIn(QSettings* settings) {
    g_settings = settings;
}

QString FileFolders::folder(FileKind kind) {
    const QString folder =
        g_settings != nullptr ? g_settings->value(KeyOf(kind)).toString() : InMemory().value(kind);
    // A folder removed since is no place to start.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString FileFolders::startPath(FileKind kind, const QString& name) {
    QString last = folder(kind);
    if (name.isEmpty()) {
        return last;
    }
    const bool bare_name = QFileInfo(name).path() == QStringLiteral(".");
    return last.isEmpty() || !bare_name ? name : QDir(last).filePath(name);
}

void FileFolders::remember(FileKind kind, const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    const QFileInfo chosen(path);
    const QString folder = chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath();
    if (g_settings != nullptr) {
        g_settings->setValue(KeyOf(kind), folder);
    } else {
        InMemory().insert(kind, folder);
    }
}

}  // namespace md::io
