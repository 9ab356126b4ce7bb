// SPDX-License-Identifier: GPL-3.0-or-later
// The oscilloscope graph's mouse: rectangle zoom, the four measuring cursors
// and the right-button point readout.
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/scope/osc_graph.h"
#include "core/scope/scope_cursors.h"

namespace md::scope_ui {
using paint::ScopeMapping;
using paint::ScopeView;

namespace {

// Turns mouse events into three gestures: dragging a cursor, zooming into a rectangle and reading
// out a point. A left press looks for a cursor line first and starts a zoom only when it finds
// none; a right press starts the readout. Moves carry on the gesture whose flag is set, with
// last_point_ holding the previous pointer position, and the release ends it. Cursor drags change
// picture_.info and so redraw the cached image, while zoom and readout are overlays until a
// release changes the view.
constexpr int kGrab = 2;       // pixels around a cursor line that take hold of it
constexpr int kCursorGap = 5;  // pixels kept between the two level cursors

// Zero is left free for "no target", and the level cursors come first so that target <= Minimum
// picks the cursor shape.
enum DragTarget { Maximum = 1, Minimum, PeriodStart, PeriodEnd };

}  // namespace

void COSCGraph::setReadoutIndex(int x) {
    const int index = paint::SampleUnder(picture_.view, x);
    // An index outside the points is ignored, so the readout stays on the last point it had when
    // the pointer runs past the trace.
    if (index >= 0 && index < picture_.points) {
        readout_index_ = index;
    }
}

void COSCGraph::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        readout_on_ = true;
        setReadoutIndex(p.x());
        update();
        emit readoutChanged(readoutText());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Only the cursors the graph draws can be taken hold of.
    if (picture_.points > 1 && !spectrumView() && picture_.info.capture_type != 3) {
        const ScopeMapping map(picture_.view);
        int target = 0;
        // Only one coordinate is compared, so a line can be caught anywhere along its direction; a
        // line at y 120 is caught from 118 to 122. Where lines lie together the first test wins:
        // maximum, minimum, period start, period end.
        if (std::abs(p.y() - map.y(picture_.info.maximum)) <= kGrab) {
            target = Maximum;
        } else if (std::abs(p.y() - map.y(picture_.info.minimum)) <= kGrab) {
            target = Minimum;
        } else if (std::abs(p.x() - map.x(picture_.info.period_start)) <= kGrab) {
            target = PeriodStart;
        } else if (std::abs(p.x() - map.x(picture_.info.period_end)) <= kGrab) {
            target = PeriodEnd;
        }
        if (target != 0) {
            dragging_ = true;
            drag_target_ = target;
            last_point_ = p;
            setCursor(target <= Minimum ? Qt::SplitVCursor : Qt::SplitHCursor);
            // Leaving here keeps the same press from starting a zoom as well.
            return;
        }
    }
    if (p.x() > ScopeView::kLeft && p.x() < ScopeView::kLeft + picture_.view.plot_w &&
        p.y() > ScopeView::kTop && p.y() < ScopeView::kTop + picture_.view.plot_h) {
        zooming_ = true;
        zoom_start_ = p;
        zoom_corner_ = p;
    }
}

void COSCGraph::moveLevelCursor(int target, int pointer_y) {
    // A cursor dragged past the plot stays on its edge.
    const int y = std::clamp(pointer_y, ScopeView::kTop, ScopeView::kTop + picture_.view.plot_h);
    const ScopeMapping map(picture_.view);
    double& moved = target == Maximum ? picture_.info.maximum : picture_.info.minimum;
    const int other_y = map.y(target == Maximum ? picture_.info.minimum : picture_.info.maximum);
    const double value = paint::ValueUnder(picture_.view, y);
    // The value is mapped back to a pixel so that it is compared with other_y on the same scale.
    // Larger values have smaller y.
    const int new_y = map.y(value);
    // The maximum stays above the minimum and the minimum below the maximum,
    // 5 pixels apart; such a step leaves the Vp-p text as it was.
    if (target == Maximum && new_y > other_y - kCursorGap) {
        // With the minimum at y 200, the maximum may go down to 195. A move to 196 takes the value
        // 5 pixels above the previous pointer position instead: 189 if that was 194.
        moved = paint::ValueUnder(picture_.view, last_point_.y() - kCursorGap);
        return;
    }
    if (target == Minimum && new_y < other_y + kCursorGap) {
        moved = paint::ValueUnder(picture_.view, last_point_.y() + kCursorGap);
        return;
    }
    moved = value;
    // The text is made from picture_.info, so the moved value must be stored first.
    picture_.info.vpp_text = scope::VppTextAfterCursorMove(picture_.info);
}

void COSCGraph::movePeriodCursor(int target, int pointer_x) {
    const int x = std::clamp(pointer_x, ScopeView::kLeft, ScopeView::kLeft + picture_.view.plot_w);
    const ScopeMapping map(picture_.view);
    // When many samples share a pixel, the two lines can look like one. A drag towards the other
    // cursor then moves the dragged one a single sample away from it, so that they can be pulled
    // apart; the texts stay as they were.
    const bool close =
        std::abs(map.x(picture_.info.period_end) - map.x(picture_.info.period_start)) < kGrab;
    const double sample = paint::SampleUnder(picture_.view, x);
    if (target == PeriodStart) {
        if (close && sample >= picture_.info.period_start) {
            picture_.info.period_start -= 1;  // touching the end cursor: one sample back
            return;
        }
        // The start stays at least one sample before the end: with the end at 150, a drag to 160
        // gives 149. The other branch mirrors this for the end.
        picture_.info.period_start =
            sample >= picture_.info.period_end ? picture_.info.period_end - 1 : sample;
    } else {
        if (close && sample <= picture_.info.period_end) {
            picture_.info.period_end += 1;
            return;
        }
        picture_.info.period_end =
            sample <= picture_.info.period_start ? picture_.info.period_start + 1 : sample;
    }
    // Without a result the former period and frequency texts stay.
    if (const auto texts = scope::PeriodCursorTexts(
            picture_.info.time_base, picture_.info.period_start, picture_.info.period_end)) {
        picture_.info.period_text = texts->period_text;
        picture_.info.frequency_text = texts->frequency_text;
    }
}

void COSCGraph::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (dragging_) {
        const ScopeMapping map(picture_.view);
        const bool level = drag_target_ == Maximum || drag_target_ == Minimum;
        const int line =
            level ? map.y(drag_target_ == Maximum ? picture_.info.maximum : picture_.info.minimum)
                  : map.x(drag_target_ == PeriodStart ? picture_.info.period_start
                                                      : picture_.info.period_end);
        const int previous = level ? last_point_.y() : last_point_.x();
        // The previous position is tested, not the new one, so a quick jump still carries the line
        // along. Once the pointer has run more than 2 pixels past a line that was held back, the
        // line rests until the pointer comes near it again.
        if (std::abs(previous - line) <= kGrab) {
            if (level) {
                moveLevelCursor(drag_target_, p.y());
            } else {
                movePeriodCursor(drag_target_, p.x());
            }
            last_point_ = p;
            repaintGraph();
            return;
        }
    }
    last_point_ = p;
    // Leaving this area cancels zoom and readout, with plot_w 600 for example beyond x 645. Coming
    // back with the button still held does not resume them, as only a press sets the flags.
    if (p.x() < 5 || p.x() > picture_.view.plot_w + 45 || p.y() < 5 ||
        p.y() > picture_.view.plot_h + 95) {
        if (zooming_ || readout_on_) {
            zooming_ = false;
            readout_on_ = false;
            update();
            emit readoutChanged(QString());
        }
        return;
    }
    if (readout_on_) {
        setReadoutIndex(p.x());
        update();
        emit readoutChanged(readoutText());
    }
    if (zooming_) {
        // The corner is held to the plot, so the rectangle drawn never reaches beyond it while the
        // pointer does.
        zoom_corner_ =
            QPoint(std::clamp(p.x(), ScopeView::kLeft, ScopeView::kLeft + picture_.view.plot_w),
                   std::clamp(p.y(), ScopeView::kTop, ScopeView::kTop + picture_.view.plot_h));
        update();
    }
}

void COSCGraph::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        readout_on_ = false;
        update();
        emit readoutChanged(QString());
        // Returns before the zoom is looked at, so a rectangle held with the left button goes on.
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (dragging_) {
        dragging_ = false;
        unsetCursor();
    }
    if (!zooming_) {
        return;
    }
    zooming_ = false;
    const bool inside = p.x() > 5 && p.x() < picture_.view.plot_w + 45 && p.y() > 5 &&
                        p.y() < picture_.view.plot_h + 95;
    // A true result means the view has changed and the cached image must be drawn anew; otherwise
    // only the overlay has to disappear.
    if (inside && paint::ZoomScope(picture_.view, zoom_start_.x(), zoom_start_.y(), p.x(), p.y())) {
        repaintGraph();
    } else {
        update();  // too short, or released outside: the rectangle goes
    }
}

}  // namespace md::scope_ui
