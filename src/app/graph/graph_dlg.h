// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include "app/graph/graph_tools.h"
#include "paint/graph_picture.h"

class QPainter;

namespace md::recordings {
class CMyZeripDoc;
}  // namespace md::recordings

namespace md::graph {

class CShowData;

// The trend graph of one recording: point list 0 as a polyline over the point
// number, with a dotted grid, labels, point marks and coloured margins, as
// its picture (paint::GraphPicture) says and paint::DrawGraph draws it.
// Painting goes through an off-screen image that is copied in one transfer;
// a live point only adds its segment to that image and updates a small rect.
// The mouse tools of the graph tool bar zoom, pan and read points; what they
// draw while a drag lasts goes over the copied image, so a drag never
// redraws the points.
class CGraphDlg : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kFontHeight = 16;
    static constexpr int kSideMargin = 70;
    static constexpr int kTopMargin = 25;

    // Mouse tools of the graph tool bar; `tool_mode` holds one of them.
    enum ToolMode { Rect = 1, YBig, XBig, Move, Show, Big, Small, Fft };

    explicit CGraphDlg(const recordings::CMyZeripDoc* doc, QWidget* parent = nullptr);

    // The recording is gone (its window closes): the graph draws no points.
    void detach() { picture_.doc = nullptr; }

    // What the graph shows. Print > Graph draws it on the page, where its X
    // range grows for the newest point as it would on the screen.
    paint::GraphPicture& picture() { return picture_; }
    const paint::GraphPicture& picture() const { return picture_; }
    const paint::AxisSet& axes() const { return picture_.axes; }
    bool zoomed() const { return picture_.zoomed; }
    paint::GraphColours& colours() { return picture_.colours; }
    // The point the Show tool reads (a list position in point list 0).
    int selected_point = 0;

    // `tool_mode`: the mouse tool in use (Rect at first). Another tool ends a
    // drag under way and, unless it is Show, hides the point popup.
    int toolMode() const { return tool_mode_; }
    void setToolMode(int tool_mode);
    bool dragging() const { return picture_.dragging; }
    CShowData& pointPopup() const { return *popup_; }

    // The screen picture: background, then paint::DrawGraph with the screen
    // geometry.
    void paintScreen(QPainter& surface, const QRect& rect);
    // Copy Graph's picture: the window's size, the screen's scales, side
    // margins of 50 pixels instead of 70 (so it shows a little more of X),
    // no tool overlay.
    QImage clipboardPicture();

    // New full Y range, all of it visible; repaints when it changed.
    // NOLINTNEXTLINE(readability-identifier-naming): the design's name
    void SetYRange(double max, double min);
    // After a point was appended: only the newest segment is drawn, unless the
    // point lies outside the full range or the graph is zoomed.
    void drawLastSegment();
    // The whole full range becomes visible and the zoom ends ("All").
    void showAll();
    // After a logger load: X back to 0..20, full ranges visible.
    void resetAfterLoad();
    // Everything is drawn again at the next paint.
    void redrawAll();
    // Gives the off-screen picture back (a window size of pixels); the next
    // paint draws it again. For graphs nobody looks at.
    void releasePicture();

    // The scroll bars move the visible window without zooming.
    void scrollVerticalTo(int position);
    void scrollHorizontalTo(int position);
    // The zoom and move tools set a visible window of their own.
    void setVisibleWindow(double x_view_min, double x_scale, double y_view_min, double y_scale);

  signals:
    // The visible window changed: the view's scroll bars follow.
    void visibleWindowChanged();
    void zoomChanged(bool zoomed);
    // The FFT tool selected the points `first` .. `last` (first < last) of list 0.
    void fftRangeSelected(qint64 first, qint64 last);

  protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // A drag of the current tool: from the button press to its release (the
    // picture's `dragging` says whether one is under way).
    struct ToolDrag {
        Pixel start;
        Pixel current;
        Pixel previous;  // Move: where the last pan step ended
    };

    void setZoomed(bool zoomed);
    void startDrag(Pixel start);
    // The tool overlay over the copied image: the drag's rectangle or ticks,
    // the Show tool's cross.
    void paintToolOverlay(QPainter& window);
    void releaseZoomDrag(Pixel release);
    void releaseFftDrag(Pixel release);
    // The Show tool reads point `number` when there is such a point.
    bool showPointAt(std::int64_t number);
    void afterToolChange(bool changed);
    bool bufferReady() const;
    QRect plotArea() const;

    paint::GraphPicture picture_;
    int tool_mode_ = Rect;
    ToolDrag drag_;
    CShowData* popup_;
    bool buffer_valid_ = false;
    QImage buffer_;
};

}  // namespace md::graph
