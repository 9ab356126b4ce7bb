// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/file_folders.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace md::io {
namespace {

TEST(FileFolders, EachKindStartsWhereItWasLastChosenAlsoInTheNextRun) {
    const QTemporaryDir dir;
    const QString recordings = dir.filePath(QStringLiteral("bench"));
    const QString exports = dir.filePath(QStringLiteral("reports"));
    ASSERT_TRUE(QDir().mkpath(recordings) && QDir().mkpath(exports));
    const QString store = dir.filePath(QStringLiteral("meterdesk.conf"));
    {
        QSettings settings(store, QSettings::IniFormat);
        FileFolders::keepIn(&settings);
        EXPECT_EQ(FileFolders::startPath(FileKind::Recordings, QStringLiteral("a.mLog")),
                  QStringLiteral("a.mLog"))
            << "nothing chosen yet: the name as suggested";
        FileFolders::remember(FileKind::Recordings, recordings + QStringLiteral("/night.mLog"));
        FileFolders::remember(FileKind::Exports, exports);
        FileFolders::keepIn(nullptr);
    }
    QSettings next_run(store, QSettings::IniFormat);
    FileFolders::keepIn(&next_run);
    EXPECT_EQ(FileFolders::startPath(FileKind::Recordings, QStringLiteral("New File1.mLog")),
              recordings + QStringLiteral("/New File1.mLog"));
    EXPECT_EQ(FileFolders::startPath(FileKind::Exports), exports);
    EXPECT_EQ(FileFolders::startPath(FileKind::Recordings, QStringLiteral("/elsewhere/x.mLog")),
              QStringLiteral("/elsewhere/x.mLog"))
        << "a suggestion with a folder of its own stays";
    EXPECT_TRUE(FileFolders::folder(FileKind::LoggerGroups).isEmpty());

    ASSERT_TRUE(QDir(exports).removeRecursively());
    EXPECT_TRUE(FileFolders::folder(FileKind::Exports).isEmpty()) << "a folder that is gone";
    FileFolders::keepIn(nullptr);
}

}  // namespace
}  // namespace md::io
