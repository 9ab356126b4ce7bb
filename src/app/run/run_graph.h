// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

#include "paint/run_drawing.h"

class QLabel;

namespace md::run_ui {

// The tools of the run graph, as the trend graph's tool bar names them.
enum class RunTool { Rect, YBig, XBig, Move, Show, Big, Small, Fft };

// The graph of a whole run: its picture painted through paint::DrawRun and
// the mouse tools on it. Rect, XBig and YBig zoom to what a drag spans
// (YBig and Rect in the band where the drag starts), Move drags the clock
// range and the band's values, Big and Small zoom in and out by two about
// the click, Show opens the card of the nearest real point, FFT selects a
// clock range of the band's unit. The wheel zooms the clock range.
class RunGraph : public QWidget {
    Q_OBJECT
  public:
    explicit RunGraph(QWidget* parent = nullptr);

    void setRun(const run::Run* run);
    const paint::RunPicture& picture() const { return picture_; }
    void setTool(RunTool tool);
    RunTool tool() const { return tool_; }
    // Whether the user changed the window since the last showAll() (a live
    // run's window then stays where it is while the run grows).
    bool zoomed() const { return zoomed_; }

  public slots:
    // "All": the whole run.
    void showAll();
    // The run grew: the window follows it unless the user zoomed.
    void runGrew();

  signals:
    // The visible window changed (the statistics line follows).
    void windowChanged();
    // The FFT tool selected the clock seconds start..end of unit `unit`.
    void fftSelected(std::size_t unit, double start, double end);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    paint::RunLayout layout() const;
    void changed();
    void click(QPoint at, std::size_t band);
    void finishDrag(QPoint start, std::size_t band, QPoint end);
    void showCard(QPoint at, std::size_t band);

    paint::RunPicture picture_;
    RunTool tool_ = RunTool::Show;
    bool zoomed_ = false;
    std::optional<QPoint> drag_start_;
    std::optional<std::size_t> drag_band_;
    QPoint drag_now_;
    QLabel* card_ = nullptr;
};

}  // namespace md::run_ui
