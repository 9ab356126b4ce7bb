// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

#include "app/shell/app_options.h"
#include "app/shell/my_zerip_app.h"
#include "io/gatt_link.h"

namespace {

void NameTheApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("meterdesk"));
    QCoreApplication::setApplicationName(QStringLiteral("meterdesk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MD_VERSION));
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before a display is opened, so that --help,
    // --version and a wrong option answer on a terminal without one.
    {
        const QCoreApplication command_line(argc, argv);
        NameTheApplication();
        const md::shell::AppOptionsResult parsed =
            md::shell::ParseAppOptions(QCoreApplication::arguments());
        if (!parsed.options) {
            std::fprintf(parsed.help ? stdout : stderr, "%s\n", qPrintable(parsed.error));
            return parsed.help ? 0 : 2;
        }
    }
    QApplication app(argc, argv);
    NameTheApplication();
    QApplication::setDesktopFileName(QStringLiteral("meterdesk"));
    md::io::HideBluetoothBackendNotices();
    return md::shell::CMyZeripApp(app).run(QApplication::arguments());
}
