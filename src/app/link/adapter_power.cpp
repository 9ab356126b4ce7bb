// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/link/adapter_power.h"

#include <QMessageBox>

#include "io/bluetooth_adapters.h"

namespace md::link_ui {

bool OfferToSwitchOn(QWidget* parent, const QString& title, const QString& adapter,
                     const QString& why) {
    if (QMessageBox::question(parent, title, why + QStringLiteral("\nSwitch it on?")) !=
        QMessageBox::Yes) {
        return false;
    }
    const QString refused = io::PowerOnBluetoothAdapter(adapter);
    if (!refused.isEmpty()) {
        QMessageBox::warning(parent, title,
                             QStringLiteral("%1 could not be switched on: %2\nIs it blocked "
                                            "(see \"rfkill list\")?")
                                 .arg(adapter, refused));
        return false;
    }
    return true;
}

}  // namespace md::link_ui
