// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace md::link_ui {

// As desktop Bluetooth tools do: asks whether to switch the adapter on (`why`
// says it is off), and on Yes switches it on. False when the user said no, or
// when it could not be switched on (then the user is told why, with the usual
// cause: rfkill).
bool OfferToSwitchOn(QWidget* parent, const QString& title, const QString& adapter,
                     const QString& why);

}  // namespace md::link_ui
