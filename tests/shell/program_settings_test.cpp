// SPDX-License-Identifier: GPL-3.0-or-later
// Where the desktop program keeps its own settings.
#include "app/shell/program_settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace md::shell {
namespace {

TEST(ProgramSettings, OwnFolderByDefaultAndBesideEachSettingsFile) {
    const QTemporaryDir dir;
    EXPECT_EQ(ProgramSettingsPath({}, dir.path()),
              dir.filePath(QStringLiteral("meterdesk/meterdesk.conf")));
    const QString a = dir.filePath(QStringLiteral("bench/a.ini"));
    const QString b = dir.filePath(QStringLiteral("bench/b.ini"));
    EXPECT_EQ(ProgramSettingsPath(a, dir.path()), a + QStringLiteral(".meterdesk.conf"));
    EXPECT_NE(ProgramSettingsPath(a, dir.path()), ProgramSettingsPath(b, dir.path()))
        << "two settings files share one";
}

TEST(ProgramSettings, AnEarlierVersionsSettingsAreTakenOverOnce) {
    const QTemporaryDir dir;
    const QString earlier_folder =
        dir.filePath(QStringLiteral("Local AppWizard-Generated Applications"));
    ASSERT_TRUE(QDir().mkpath(earlier_folder));
    QSettings(earlier_folder + QStringLiteral("/meterdesk.conf"), QSettings::IniFormat)
        .setValue(QStringLiteral("Link/Through"), QStringLiteral("hci1"));
    const QString path = ProgramSettingsPath({}, dir.path());
    TakeOverEarlierSettings(path, dir.path());
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Link/Through")),
              QStringLiteral("hci1"));

    QSettings(path, QSettings::IniFormat)
        .setValue(QStringLiteral("Link/Through"), QStringLiteral("hci0"));
    TakeOverEarlierSettings(path, dir.path());
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Link/Through")),
              QStringLiteral("hci0"))
        << "settings of this version are never replaced";
}

}  // namespace
}  // namespace md::shell
