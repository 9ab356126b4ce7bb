// SPDX-License-Identifier: GPL-3.0-or-later
// Memory that grows with the data, not with the windows: a hundred recording
// windows of a hundred points each, opened as a user opens files.
#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>
#include "../resident_memory.h"
#include "app/recordings/recording_windows.h"
#include "core/protocol/reading.h"
#include "core/recordings/mlog_archive.h"
#include "frame_fixture.h"

namespace md::test {
namespace {

class WindowMemoryTest : public FrameFixture {};

TEST_F(WindowMemoryTest, AHundredRecordingWindowsStayUnder150Mb) {
    makeFrame(false);
    frame_->resize(1600, 1000);
    frame_->show();
    recordings::CMyZeripDoc doc;
    protocol::Reading reading;
    reading.ol_value = 1000;
    for (int i = 0; i < 100; ++i) {
        doc.AddPoint(0, "V", i, "1/1/25 0:0:" + std::to_string(i % 60), "VDC", (i % 17) * 0.5, 0,
                     reading);
    }
    for (int w = 0; w < 100; ++w) {
        const QString path = dir_.filePath(QStringLiteral("r%1.mLog").arg(w));
        recordings::SaveMlogFile(doc, path.toStdString());
        ASSERT_TRUE(frame_->recordings().openPath(path));
        QApplication::processEvents();  // each window is painted as it opens
    }
    QTest::qWait(100);
    ASSERT_EQ(frame_->mdiArea()->subWindowList().size(), 100);
    const double resident = ResidentMb();
    RecordProperty("resident_mb", static_cast<int>(resident));
    std::cout << "resident size with 100 windows: " << resident << " MB\n";
    EXPECT_LT(resident, 150.0);
}

}  // namespace
}  // namespace md::test
