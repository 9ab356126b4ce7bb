// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "app/graph/graph_axes.h"
#include "app/graph/graph_tools.h"

class QPainter;

namespace md::recordings {
class CMyZeripDoc;
}  // namespace md::recordings

namespace md::graph {

class CShowData;

// Colours of one trend graph (changed per recording by the graph settings).
// The two extra line colours are kept for the settings dialog; nothing draws them.
struct GraphColours {
    QColor background_colour{131, 180, 170};
    QColor border_colour{236, 233, 216};
    QColor grid_colour{255, 0, 0};
    QColor line_colour{255, 255, 0};
    QColor line2_colour{0, 200, 200};
    QColor line3_colour{0, 0, 255};
    QColor point_colour{0, 255, 0};
};

// The trend graph of one recording: point list 0 as a polyline over the point
// number, with a dotted grid, labels, point marks and coloured margins.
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
    // The axis labels' font at `pixel_size` pixels high.
    static QFont labelFont(int pixel_size = kFontHeight);

    // Mouse tools of the graph tool bar; `tool_mode` holds one of them.
    enum ToolMode { Rect = 1, YBig, XBig, Move, Show, Big, Small, Fft };

    explicit CGraphDlg(const recordings::CMyZeripDoc* doc, QWidget* parent = nullptr);

    // The recording is gone (its window closes): the graph draws no points.
    void detach() { doc_ = nullptr; }

    const AxisSet& axes() const { return axes_; }
    bool zoomed() const { return zoomed_; }
    GraphColours& colours() { return colours_; }
    bool mark_points = true;
    // The point the Show tool reads (a list position in point list 0).
    int selected_point = 0;

    // `tool_mode`: the mouse tool in use (Rect at first). Another tool ends a
    // drag under way and, unless it is Show, hides the point popup.
    int toolMode() const { return tool_mode_; }
    void setToolMode(int tool_mode);
    bool dragging() const { return drag_.active; }
    CShowData& pointPopup() const { return *popup_; }

    // Draws grid, polyline, marks, margins, axes and labels into `rect` of
    // `surface` with the given font height, margins and scales. The printer
    // and the clipboard call it with their own geometry; `printing` fills the
    // margins white. Before drawing, the X range grows to take the newest point.
    // NOLINTNEXTLINE(readability-identifier-naming): the design's name
    void DrawGraph(int font_height, int side_margin, int top_margin, bool printing,
                   const QRect& rect, double x_scale, double y_scale, QPainter& surface);
    // The screen picture: background, then DrawGraph with the screen geometry.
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
    // A drag of the current tool: from the button press to its release.
    struct ToolDrag {
        bool active = false;
        Pixel start;
        Pixel current;
        Pixel previous;  // Move: where the last pan step ended
    };

    void setZoomed(bool zoomed);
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

    const recordings::CMyZeripDoc* doc_;
    AxisSet axes_;
    GraphColours colours_;
    bool zoomed_ = false;
    int tool_mode_ = Rect;
    ToolDrag drag_;
    CShowData* popup_;
    bool buffer_valid_ = false;
    QImage buffer_;
};

}  // namespace md::graph
