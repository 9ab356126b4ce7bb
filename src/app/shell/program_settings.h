// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the desktop program keeps its own settings (the way to the meter it
// connects through, the recent files, the folders last used, the automatic
// reconnect): sections and value names as the registry of the Windows
// program had them, in an INI file.

#include <QString>

namespace md::shell {

// The user's configuration folder (~/.config).
QString UserConfigFolder();

// meterdesk/meterdesk.conf in `config_folder`; with --settings FILE, a file
// of that run beside FILE ("FILE.meterdesk.conf"), so that runs with
// different settings files never share a setting.
QString ProgramSettingsPath(const QString& settings_file, const QString& config_folder);

// Settings an earlier version kept in `config_folder`/Local AppWizard-Generated
// Applications/ are copied to `path` when it does not exist yet, so that an
// update loses none of them.
void TakeOverEarlierSettings(const QString& path, const QString& config_folder);

}  // namespace md::shell
