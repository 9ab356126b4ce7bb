#include <QApplication>

#include "app/shell/my_zerip_app.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setApplicationName(QStringLiteral("meterdesk"));
    QApplication::setApplicationVersion(QStringLiteral("1.2"));
    QApplication::setDesktopFileName(QStringLiteral("meterdesk"));
    return md::shell::CMyZeripApp(app).run(QApplication::arguments());
}
