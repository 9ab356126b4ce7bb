// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/user_data_folder.h"

#include <QStandardPaths>

namespace md::io {

QString UserDataFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QStringLiteral("meterdesk") : base + QStringLiteral("/meterdesk");
}

QString JournalFolder() {
    return UserDataFolder() + QStringLiteral("/journals");
}

}  // namespace md::io
