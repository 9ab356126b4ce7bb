// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/link_settings.h"
#include "io/user_data_folder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace md::io {
namespace {

TEST(LinkSettings, MissingFileGivesPortThreeAndNoAddress) {
    QTemporaryDir dir;
    const LinkSettings settings(dir.filePath("MultipleSetInfo.ini"));
    EXPECT_EQ(settings.ReadPortSetting(), "3");
    EXPECT_EQ(settings.ReadMacSetting(), "");
}

TEST(LinkSettings, EachWriteReachesTheFileUnderTheFixedSectionAndKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/MultipleSetInfo.ini");
    LinkSettings settings(path);
    settings.WritePortSetting("7");
    settings.WriteMacSetting("c4:be:84:21:5a:10");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("[Vantro_PORT]"));
    EXPECT_TRUE(text.contains("COMPORT=7"));
    EXPECT_TRUE(text.contains("MAC=c4:be:84:21:5a:10"));
    EXPECT_EQ(LinkSettings(path).ReadPortSetting(), "7");

    settings.WritePortSetting("/dev/pts/12");
    EXPECT_EQ(LinkSettings(path).ReadPortSetting(), "/dev/pts/12");
}

TEST(LinkSettings, DefaultLocationIsTheUsersDataFolder) {
    const LinkSettings settings;
    EXPECT_TRUE(settings.SettingsPath().endsWith("/meterdesk/MultipleSetInfo.ini"))
        << settings.SettingsPath().toStdString();
    // The journals of unsaved recordings live beside it, whatever the
    // application's organisation name.
    EXPECT_EQ(JournalFolder(), QFileInfo(settings.SettingsPath()).path() + "/journals");
    EXPECT_EQ(UserDataFolder(), QFileInfo(settings.SettingsPath()).path());
}

}  // namespace
}  // namespace md::io
