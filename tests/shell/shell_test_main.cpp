// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry point: the windows need a QApplication (offscreen platform) before
// any test runs. Settings go to the test locations, never the user's own.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "app/display/font_substitutions.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("meterdesk-tests"));
    QApplication::setApplicationName(QStringLiteral("shell_tests"));
    md::display::InstallFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
