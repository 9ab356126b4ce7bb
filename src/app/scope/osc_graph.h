// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include <vector>

#include "core/scope/waveform_record.h"
#include "paint/scope_view.h"

namespace md::scope_ui {

// The graph of the oscilloscope window: one capture as the meter's scope
// screen shows it (grid, cursors, trace, header and bottom readouts, trigger
// box, zero-level markers), drawn through an off-screen image. The left
// button zooms into a rectangle or drags one of the four measuring cursors
// (which rewrite the capture's Vp-p, period and frequency texts); the right
// button shows a point readout while held.
class COSCGraph : public QWidget {
    Q_OBJECT
  public:
    explicit COSCGraph(QWidget* parent = nullptr);

    // Shows `count` points of `record` (300 samples or 120 spectrum values,
    // paint::ShowCapturePoints) with the capture's header, and resets the view.
    void showCapture(const scope::WaveformRecord& record, int count);
    // "UnDo Zoom": the whole capture again.
    void resetView();

    // What the graph shows; a copy of it is what Save, Export and Print use.
    const paint::ScopePicture& picture() const { return picture_; }
    const paint::ScopeView& view() const { return picture_.view; }
    const scope::WaveformInfo& info() const { return picture_.info; }
    // The points shown (300 samples or 120 spectrum values), as exported.
    std::vector<double> shownData() const { return picture_.shownData(); }
    int points() const { return picture_.points; }
    bool zooming() const { return zooming_; }
    // The readout while the right button is held: its text, empty when none.
    QString readoutText() const;

  signals:
    // The readout text changed (empty: no readout).
    void readoutChanged(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool spectrumView() const { return picture_.spectrumView(); }
    void moveLevelCursor(int target, int pointer_y);
    void movePeriodCursor(int target, int pointer_x);
    void setReadoutIndex(int x);
    void repaintGraph();

    paint::ScopePicture picture_;

    bool zooming_ = false;
    QPoint zoom_start_;
    QPoint zoom_corner_;
    bool dragging_ = false;
    int drag_target_ = 0;  // 1 maximum, 2 minimum, 3 period start, 4 period end
    QPoint last_point_;
    bool readout_on_ = false;
    int readout_index_ = -1;

    QImage buffer_;
    bool buffer_valid_ = false;
};

}  // namespace md::scope_ui
