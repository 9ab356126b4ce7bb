// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/help_file.h"

#include <QDir>
#include <QFileInfo>

namespace md::shell {

QStringList ManualCandidates(const QString& program_directory) {
    const QDir program(program_directory);
    return {
        QDir::cleanPath(program.filePath(QStringLiteral("manual/index.html"))),
        QDir::cleanPath(program.filePath(QStringLiteral("../share/meterdesk/manual/index.html"))),
    };
}

QString FindManual(const QString& program_directory) {
    for (const QString& candidate : ManualCandidates(program_directory)) {
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return {};
}

}  // namespace md::shell
