// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/scope_view.h"

#include "paint/pixel_position.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace md::paint {
namespace {

// Keeps the visible window of the scope and maps between samples, values and pixels.
// ShowCapturePoints loads a capture and sets its full range, from which ResetScopeView derives the
// view, so the reset comes second, as in CapturePicture. Scales are data units per pixel, so a
// smaller scale is a closer view.
constexpr double kFinestScale = 0.005;
constexpr double kSpectrumTop = 200;
constexpr int kMinimumDrag = 5;

// Spreads the lines over the full range, not the visible part: at 2 volts per division the range
// -8 to 8 puts them 2 volts apart. grid_x holds offsets from x_first.
void ComputeGrid(ScopeView& view) {
    for (std::size_t k = 0; k < view.grid_y.size(); ++k) {
        view.grid_y[k] = view.y_min + (view.y_max - view.y_min) * static_cast<double>(k) / 8;
    }
    for (std::size_t k = 0; k < view.grid_x.size(); ++k) {
        view.grid_x[k] = (view.x_count - view.x_first) * static_cast<double>(k) / 12;
    }
}

}  // namespace

// The count selects the samples or the spectrum. With another count the data and value range stay
// as they were, but info is still replaced.
void ShowCapturePoints(ScopePicture& picture, const scope::WaveformRecord& record, int count) {
    const scope::WaveformInfo& info = record.info;
    if (count == scope::kSampleCount) {
        picture.data.fill(0.0);
        std::copy(record.samples.begin(), record.samples.end(), picture.data.begin());
        picture.view.y_min = -4 * info.volts_per_div;
        picture.view.y_max = 4 * info.volts_per_div;
        picture.points = count;
    } else if (count == scope::kSpectrumCount) {
        picture.data.fill(0.0);
        std::copy(record.spectrum.begin(), record.spectrum.end(), picture.data.begin());
        picture.view.y_min = 0;
        picture.view.y_max = kSpectrumTop;
        picture.points = count;
    }
    picture.view.x_count = picture.points;
    picture.info = info;
}

ScopePicture CapturePicture(const scope::WaveformRecord& record, int count, int width, int height) {
    ScopePicture picture;
    ShowCapturePoints(picture, record, count);
    ResetScopeView(picture.view, width, height);
    return picture;
}

void ResetScopeView(ScopeView& view, int client_width, int client_height) {
    // The margins take 50 pixels across and 100 down, so a client of 650 by 500 leaves a plot of
    // 600 by 400.
    view.plot_w = std::max(1, client_width - 50);
    view.plot_h = std::max(1, client_height - 100);
    view.view_x = view.x_first;
    view.view_y = view.y_min;
    view.x_scale = (view.x_count - view.x_first) / view.plot_w;
    view.y_scale = (view.y_max - view.y_min) / view.plot_h;
    ComputeGrid(view);
}

void ResizeScopeView(ScopeView& view, int client_width, int client_height) {
    const int plot_w = std::max(1, client_width - 50);
    const int plot_h = std::max(1, client_height - 100);
    // The visible span, plot size times scale, is preserved: 600 pixels at 2 per pixel become 1200
    // at 1. This needs the old plot size, so plot_w and plot_h are replaced afterwards.
    view.x_scale = view.plot_w * view.x_scale / plot_w;
    view.y_scale = view.plot_h * view.y_scale / plot_h;
    view.plot_w = plot_w;
    view.plot_h = plot_h;
    ComputeGrid(view);
}

ScopeMapping::ScopeMapping(const ScopeView& view, int left, int top, int plot_h, double x_scale,
                           double y_scale)
    : view_(view), left_(left), top_(top), plot_h_(plot_h), x_scale_(x_scale), y_scale_(y_scale) {}

ScopeMapping::ScopeMapping(const ScopeView& view)
    : ScopeMapping(view, ScopeView::kLeft, ScopeView::kTop, view.plot_h, view.x_scale,
                   view.y_scale) {}

int ScopeMapping::x(double sample) const {
    return left_ + PixelPosition(sample / x_scale_) -
           PixelPosition((view_.view_x - view_.x_first) / x_scale_);
}

// Like x(), but scrolled by one sample more, so grid lines stand one sample's width further left.
int ScopeMapping::gridX(double sample) const {
    return left_ + PixelPosition(sample / x_scale_) -
           PixelPosition((view_.view_x - view_.x_first + 1) / x_scale_);
}

// The value view_y lands on the plot's bottom edge, and larger values lie above it.
int ScopeMapping::y(double value) const {
    return top_ + PixelPosition(plot_h_ + (view_.view_y - view_.y_min) / y_scale_ -
                                (value - view_.y_min) / y_scale_);
}

int SampleUnder(const ScopeView& view, int x) {
    return PixelPosition(view.x_scale * ((view.view_x - view.x_first) / view.x_scale +
                                         (x - ScopeView::kLeft) + 1 / (2 * view.x_scale)));
}

double ValueUnder(const ScopeView& view, int y) {
    return view.y_min +
           view.y_scale * (std::trunc((view.view_y - view.y_min) / view.y_scale - y + view.plot_h) +
                           ScopeView::kTop);
}

bool ZoomScope(ScopeView& view, int start_x, int start_y, int end_x, int end_y) {
    if (std::abs(end_x - start_x) < kMinimumDrag || std::abs(end_y - start_y) < kMinimumDrag) {
        return false;
    }
    bool zoomed = false;
    // The limit is tested against the scale before the drag; an axis already at or below it is
    // left as it is.
    if (view.x_scale > kFinestScale) {
        const int x = std::clamp(end_x, ScopeView::kLeft, ScopeView::kLeft + view.plot_w);
        // Clamping can move the end onto the start, and a scale of zero would break the divisions
        // in the mappings.
        if (x != start_x) {
            // The origin moves first because it needs the old scale. From 150 to 450 pixels in a
            // plot 600 wide at 2 per pixel, view_x grows by 300 and the scale becomes 1.
            view.view_x += view.x_scale * (std::min(start_x, x) - ScopeView::kLeft);
            view.x_scale = view.x_scale * std::abs(x - start_x) / view.plot_w;
            zoomed = true;
        }
    }
    if (view.y_scale > kFinestScale) {
        const int y = std::clamp(end_y, ScopeView::kTop, ScopeView::kTop + view.plot_h);
        if (y != start_y) {
            // view_y belongs to the bottom edge, so the lower corner, the larger y, sets the new
            // origin.
            view.view_y += view.y_scale * (view.plot_h + ScopeView::kTop - std::max(start_y, y));
            view.y_scale = view.y_scale * std::abs(y - start_y) / view.plot_h;
            zoomed = true;
        }
    }
    return zoomed;
}

}  // namespace md::paint
