// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace md::link_ui {

// As desktop Bluetooth tools do: asks whether to switch the adapter on (`why`
// says it is off), and on Yes switches it on without waiting for BlueZ.
// `done` runs once it is known: false when the user said no or when it could
// not be switched on (then the user is told why, with the usual cause: rfkill).
void OfferToSwitchOn(QWidget* parent, const QString& title, const QString& adapter,
                     const QString& why, std::function<void(bool switched_on)> done);

}  // namespace md::link_ui
