// SPDX-License-Identifier: GPL-3.0-or-later
// The FFT tool on a recording window's graph: the dragged points go to the
// "FFT Analysis" dialog, in order; a click or a drag cancelled at the edge
// opens nothing.
#include <QDir>
#include <QTest>

#include "app/graph/graph_dlg.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_windows.h"
#include "windows_fixture.h"

namespace md::test {
namespace {

class FftToolTest : public WindowsTest {
  protected:
    FftToolTest() {
        windows_->start();
        for (int i = 0; i < 20; ++i) {
            Live("VDC", static_cast<float>(i % 5));
        }
        windows_->stop();
        graph().setToolMode(graph::CGraphDlg::Fft);
    }
    graph::CGraphDlg& graph() const { return activeView().graph(); }
    // The column of point `n` while the whole range is visible.
    int columnOf(int n) const { return 70 + static_cast<int>(n / graph().axes().x_scale); }
    void drag(QPoint from, QPoint through, QPoint to) {
        QTest::mousePress(&graph(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&graph(), through);
        QTest::mouseRelease(&graph(), Qt::LeftButton, Qt::NoModifier, to);
    }
};

TEST_F(FftToolTest, ADragFromPointTenToPointThreeAnalysesPointsThreeToTen) {
    const QPoint start(columnOf(10), 100);
    const QPoint end(columnOf(3), 200);
    drag(start, end, end);
    ASSERT_EQ(dialogs_->spectra_asked.size(), 1);
    EXPECT_EQ(dialogs_->spectra_asked.front(), std::make_pair(3, 10));
    EXPECT_EQ(dialogs_->spectrum_folder, QDir::homePath()) << "a recording without a file";
}

TEST_F(FftToolTest, AClickOrADragIntoTheEdgeOpensNothing) {
    const QPoint point(columnOf(5), 100);
    drag(point, point, point);
    const QPoint edge(graph().width() - 2, 150);
    drag(point, edge, QPoint(columnOf(12), 150));
    EXPECT_TRUE(dialogs_->spectra_asked.isEmpty());
}

}  // namespace
}  // namespace md::test
