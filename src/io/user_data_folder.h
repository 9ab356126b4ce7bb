// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace md::io {

// The per-user data folder of meterdesk (~/.local/share/meterdesk), the same
// for the desktop program and the CLI: the settings file lives here, and the
// journals of recordings not saved yet in its "journals" folder.
QString UserDataFolder();
QString JournalFolder();

}  // namespace md::io
