#include "app/shell/help_file.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace md::shell {

QString HelpFilePath(const QString& program_directory) {
    return QDir(program_directory).filePath(QStringLiteral("help.chm"));
}

bool OpenHelpFile() {
    const QString path = HelpFilePath(QCoreApplication::applicationDirPath());
    return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace md::shell
