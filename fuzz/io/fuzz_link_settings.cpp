// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file "MultipleSetInfo.ini" on arbitrary bytes: reading the
// port and the meter's address never fails or crashes, the port is never
// empty, whatever it resolves to can be named in a message, and the port the
// program writes back reads back the same.
#include "core/link/dongle_commands.h"
#include "io/link_settings.h"
#include "io/port_name.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("MultipleSetInfo.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();  // the scratch folder is ours: this is the machine, not the input
        }
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    md::io::LinkSettings settings(path);
    const QString port = settings.ReadPortSetting();
    if (port.isEmpty()) {
        std::abort();  // a missing or unreadable port is "3", never empty
    }
    if (const std::optional<md::io::PortName> name = md::io::ResolvePortName(port)) {
        if (name->device.isEmpty() || md::io::OpenFailureMessage(*name, {}, true).isEmpty()) {
            std::abort();
        }
    }
    (void)md::link::ParseMacText(settings.ReadMacSetting().toStdString());

    settings.WritePortSetting(port);
    if (settings.ReadPortSetting() != port) {
        std::abort();  // what the program stores is not what it reads back
    }
    return 0;
}
