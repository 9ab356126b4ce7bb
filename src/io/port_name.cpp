// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/port_name.h"

namespace md::io {

std::optional<PortName> ResolvePortName(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    bool is_number = false;
    const int number = trimmed.toInt(&is_number);
    if (is_number) {
        if (number <= 0) {
            return std::nullopt;
        }
        return PortName{QString("/dev/ttyACM%1").arg(number), QString("COM%1").arg(number)};
    }
    return PortName{trimmed, trimmed};
}

QString OpenFailureMessage(const PortName& port, const QString& reason, bool permission_denied,
                           const QString& device_group) {
    QString message = QString("Warning:Can't open %1!").arg(port.shown);
    if (!reason.isEmpty()) {
        message += "\n" + reason;
    }
    if (permission_denied) {
        message += device_group.isEmpty()
                       ? QString(
                             "\nThis user may not use %1: add the user to the group that owns "
                             "it, then log in again.")
                             .arg(port.device)
                       : QString(
                             "\nThis user may not use %1, which belongs to the group \"%2\": "
                             "add the user to it (sudo usermod -aG %2 $USER), then log in "
                             "again.")
                             .arg(port.device, device_group);
    }
    return message;
}

QString PortUnavailableReason(const PortName& port, const QString& reason, bool permission_denied,
                              bool exists) {
    if (!exists) {
        return QString("The port %1 is not there: is the dongle plugged in?").arg(port.device);
    }
    if (permission_denied) {
        return QString("This user may not use the port %1.").arg(port.device);
    }
    return QString("The port %1 cannot be opened: %2.").arg(port.device, reason);
}

QString PortGoneReason(const QString& device) {
    return QString("The port %1 went away: the dongle was unplugged.").arg(device);
}

QString NoPortReason(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return QString(
            "Give the dongle's port: its number (1 or more) or its device path, such as "
            "/dev/ttyACM0.");
    }
    return QString(
               "\"%1\" is no port: give the number of the dongle's port (1 or more) or its "
               "device path, such as /dev/ttyACM0.")
        .arg(text.trimmed());
}

}  // namespace md::io
