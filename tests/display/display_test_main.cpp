// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry point: the panel draws with Qt, so a QApplication must exist (on the
// offscreen platform) before any test runs, with the program's font substitutions.
#include "app/display/font_substitutions.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Screens that add elapsed time go through the local calendar; pin it.
    qputenv("TZ", "UTC");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    md::display::InstallFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
