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

}  // namespace md::io
