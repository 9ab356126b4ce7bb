#include "help_file.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace md {

QString HelpFilePath(const QString& program_directory) {
    return QDir(program_directory).filePath(QStringLiteral("help.chm"));
}

void OpenHelpFile() {
    const QString path = HelpFilePath(QCoreApplication::applicationDirPath());
    if (QFileInfo::exists(path)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
}

}  // namespace md
