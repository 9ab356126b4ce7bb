// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why the link through the computer's own Bluetooth adapter could not be
// made, in words for the user: each kind is a different thing to check.

#include <QMetaType>
#include <QString>

namespace md::io {

struct LinkFailure {
    enum class Kind {
        BluezNotRunning,  // nothing owns org.bluez on the system bus
        AccessDenied,     // BlueZ's policy refuses this user
        NoAdapter,        // no adapter, or not the one chosen
        AdapterOff,       // the adapter is switched off: it can be switched on
        NotFound,         // the device did not advertise (off, out of range)
        NotTheMeter,      // connected, but the meter's characteristics are missing
        ConnectFailed,    // the connection or notifications could not be set up
    };
    Kind kind = Kind::ConnectFailed;
    QString message;
};

}  // namespace md::io

Q_DECLARE_METATYPE(md::io::LinkFailure)
