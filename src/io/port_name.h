// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The dongle's port as the user gives it: a number n (the dongle's CDC driver
// puts it at /dev/ttyACMn; shown as "COMn" like the settings file stores it) or
// a device path.

#include <QString>

#include <optional>

namespace md::io {

struct PortName {
    QString device;  // what is opened
    QString shown;   // "COM3" or the path, for messages
};

// Empty for an empty text, 0 or a negative number: there is no port to open.
std::optional<PortName> ResolvePortName(const QString& text);

// "Warning:Can't open COM3!" (or the path), then the system's reason on a
// second line when there is one. When permission was denied, the usual fix:
// membership of `device_group`, the group that owns the device (named
// generally when it is not known).
QString OpenFailureMessage(const PortName& port, const QString& reason, bool permission_denied,
                           const QString& device_group = {});

// The same failure as one plain sentence for a status line: the port is not
// there (the dongle is unplugged), the user may not use it, or the system's
// reason.
QString PortUnavailableReason(const PortName& port, const QString& reason, bool permission_denied,
                              bool exists);

// An open port that went away (the dongle unplugged, its terminal closed).
QString PortGoneReason(const QString& device);

// Why the port text names no port: empty, or a number below 1.
QString NoPortReason(const QString& text);

}  // namespace md::io
