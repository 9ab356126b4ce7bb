// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/link/adapter_power.h"

#include <QMessageBox>

#include "io/bluetooth_adapters.h"

namespace md::link_ui {

void OfferToSwitchOn(QWidget* parent, const QString& title, const QString& adapter,
                     const QString& why, std::function<void(bool switched_on)> done) {
    if (QMessageBox::question(parent, title, why + QStringLiteral("\nSwitch it on?")) !=
        QMessageBox::Yes) {
        done(false);
        return;
    }
    io::PowerOnBluetoothAdapterLater(
        adapter, parent, [parent, title, adapter, done = std::move(done)](const QString& refused) {
            if (!refused.isEmpty()) {
                QMessageBox::warning(parent, title,
                                     QStringLiteral("%1 could not be switched on: %2\nIs it "
                                                    "blocked (see \"rfkill list\")?")
                                         .arg(adapter, refused));
            }
            done(refused.isEmpty());
        });
}

}  // namespace md::link_ui
