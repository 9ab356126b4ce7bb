// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/program_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace md::shell {

QString UserConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString ProgramSettingsPath(const QString& settings_file, const QString& config_folder) {
    if (!settings_file.isEmpty()) {
        return QFileInfo(settings_file).absoluteFilePath() + QStringLiteral(".meterdesk.conf");
    }
    return config_folder + QStringLiteral("/meterdesk/meterdesk.conf");
}

void TakeOverEarlierSettings(const QString& path, const QString& config_folder) {
    const QString earlier =
        config_folder + QStringLiteral("/Local AppWizard-Generated Applications/meterdesk.conf");
    if (QFileInfo::exists(path) || !QFileInfo::exists(earlier)) {
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(earlier, path);
}

}  // namespace md::shell
