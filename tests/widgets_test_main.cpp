// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry point of the test programs that make widgets: a QApplication (on
// the offscreen platform unless one is chosen) before any test runs, and
// Qt's test locations for settings, never the user's own.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
