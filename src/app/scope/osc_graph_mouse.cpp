// The oscilloscope graph's mouse: rectangle zoom, the four measuring cursors
// and the right-button point readout.
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/scope/osc_graph.h"
#include "core/scope/scope_cursors.h"

namespace md::scope_ui {
namespace {

constexpr int kGrab = 2;       // pixels around a cursor line that take hold of it
constexpr int kCursorGap = 5;  // pixels kept between the two level cursors

enum DragTarget { kMaximum = 1, kMinimum, kPeriodStart, kPeriodEnd };

}  // namespace

void COSCGraph::setReadoutIndex(int x) {
    const int index = SampleUnder(view_, x);
    if (index >= 0 && index < points_) {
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
    if (points_ > 1 && !spectrumView() && info_.capture_type != 3) {
        const ScopeMapping map(view_);
        int target = 0;
        if (std::abs(p.y() - map.y(info_.maximum)) <= kGrab) {
            target = kMaximum;
        } else if (std::abs(p.y() - map.y(info_.minimum)) <= kGrab) {
            target = kMinimum;
        } else if (std::abs(p.x() - map.x(info_.period_start)) <= kGrab) {
            target = kPeriodStart;
        } else if (std::abs(p.x() - map.x(info_.period_end)) <= kGrab) {
            target = kPeriodEnd;
        }
        if (target != 0) {
            dragging_ = true;
            drag_target_ = target;
            last_point_ = p;
            setCursor(target <= kMinimum ? Qt::SplitVCursor : Qt::SplitHCursor);
            return;
        }
    }
    if (p.x() > ScopeView::kLeft && p.x() < ScopeView::kLeft + view_.plot_w &&
        p.y() > ScopeView::kTop && p.y() < ScopeView::kTop + view_.plot_h) {
        zooming_ = true;
        zoom_start_ = p;
        zoom_corner_ = p;
    }
}

void COSCGraph::moveLevelCursor(int target, int pointer_y) {
    // A cursor dragged past the plot stays on its edge.
    const int y = std::clamp(pointer_y, ScopeView::kTop, ScopeView::kTop + view_.plot_h);
    const ScopeMapping map(view_);
    double& moved = target == kMaximum ? info_.maximum : info_.minimum;
    const int other_y = map.y(target == kMaximum ? info_.minimum : info_.maximum);
    const double value = ValueUnder(view_, y);
    const int new_y = map.y(value);
    // The maximum stays above the minimum and the minimum below the maximum,
    // 5 pixels apart; such a step leaves the Vp-p text as it was.
    if (target == kMaximum && new_y > other_y - kCursorGap) {
        moved = ValueUnder(view_, last_point_.y() - kCursorGap);
        return;
    }
    if (target == kMinimum && new_y < other_y + kCursorGap) {
        moved = ValueUnder(view_, last_point_.y() + kCursorGap);
        return;
    }
    moved = value;
    info_.vpp_text = scope::VppTextAfterCursorMove(info_);
}

void COSCGraph::movePeriodCursor(int target, int pointer_x) {
    const int x = std::clamp(pointer_x, ScopeView::kLeft, ScopeView::kLeft + view_.plot_w);
    const ScopeMapping map(view_);
    const bool close = std::abs(map.x(info_.period_end) - map.x(info_.period_start)) < kGrab;
    const double sample = SampleUnder(view_, x);
    if (target == kPeriodStart) {
        if (close && sample >= info_.period_start) {
            info_.period_start -= 1;  // touching the end cursor: one sample back
            return;
        }
        info_.period_start = sample >= info_.period_end ? info_.period_end - 1 : sample;
    } else {
        if (close && sample <= info_.period_end) {
            info_.period_end += 1;
            return;
        }
        info_.period_end = sample <= info_.period_start ? info_.period_start + 1 : sample;
    }
    if (const auto texts =
            scope::PeriodCursorTexts(info_.time_base, info_.period_start, info_.period_end)) {
        info_.period_text = texts->period_text;
        info_.frequency_text = texts->frequency_text;
    }
}

void COSCGraph::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (dragging_) {
        const ScopeMapping map(view_);
        const bool level = drag_target_ == kMaximum || drag_target_ == kMinimum;
        const int line =
            level ? map.y(drag_target_ == kMaximum ? info_.maximum : info_.minimum)
                  : map.x(drag_target_ == kPeriodStart ? info_.period_start : info_.period_end);
        const int previous = level ? last_point_.y() : last_point_.x();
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
    if (p.x() < 5 || p.x() > view_.plot_w + 45 || p.y() < 5 || p.y() > view_.plot_h + 95) {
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
        zoom_corner_ = QPoint(std::clamp(p.x(), ScopeView::kLeft, ScopeView::kLeft + view_.plot_w),
                              std::clamp(p.y(), ScopeView::kTop, ScopeView::kTop + view_.plot_h));
        update();
    }
}

void COSCGraph::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        readout_on_ = false;
        update();
        emit readoutChanged(QString());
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
    const bool inside =
        p.x() > 5 && p.x() < view_.plot_w + 45 && p.y() > 5 && p.y() < view_.plot_h + 95;
    if (inside && ZoomScope(view_, zoom_start_.x(), zoom_start_.y(), p.x(), p.y())) {
        repaintGraph();
    } else {
        update();  // too short, or released outside: the rectangle goes
    }
}

}  // namespace md::scope_ui
