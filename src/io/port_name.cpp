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

QString OpenFailureMessage(const PortName& port, const QString& reason, bool permission_denied) {
    QString message = QString("Warning:Can't open %1!").arg(port.shown);
    if (!reason.isEmpty()) {
        message += "\n" + reason;
        if (permission_denied) {
            message +=
                " (the user must be allowed to use serial ports: add it to the \"dialout\" "
                "group and log in again)";
        }
    }
    return message;
}

}  // namespace md::io
