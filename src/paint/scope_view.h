// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "core/scope/waveform_record.h"

namespace md::paint {

// What the oscilloscope graph shows of its points, as plain arithmetic: the
// full ranges (sample positions x_first .. x_count, values y_min .. y_max),
// the visible window (left edge view_x, bottom edge view_y, units per pixel
// x_scale and y_scale), the plot size and the grid values. The plot area of
// the window lies at x = 25 .. 25 + plot_w and y = 50 .. 50 + plot_h.
struct ScopeView {
    static constexpr int kLeft = 25;
    static constexpr int kTop = 50;

    double x_first = 0;
    double x_count = 300;
    double y_min = -4;
    double y_max = 4;
    double view_x = 0;
    double view_y = -4;
    double x_scale = 1;
    double y_scale = 1;
    int plot_w = 1;
    int plot_h = 1;
    std::array<double, 9> grid_y{};
    std::array<double, 13> grid_x{};

    bool operator==(const ScopeView&) const = default;
};

// The smallest oscilloscope graph the window shows, in pixels: as narrow as
// the meter's screen layout goes before its header and bottom readouts run
// into each other. A window that was never shown has laid nothing out, and
// its graph has this size.
inline constexpr int kSmallestGraphWidth = 620;
inline constexpr int kSmallestGraphHeight = 250;

// What the oscilloscope graph shows: its view, the points it draws (300
// samples or 120 spectrum values) and the capture's readouts as the cursors
// left them. Save, Export and Print take a copy of it when the user chooses
// them, so that a capture arriving meanwhile changes nothing of their output.
struct ScopePicture {
    ScopeView view;
    std::array<double, scope::kSampleCount> data{};
    int points = scope::kSampleCount;
    scope::WaveformInfo info;

    bool spectrumView() const { return points == scope::kSpectrumCount; }
    std::vector<double> shownData() const {
        return std::vector<double>(data.begin(), data.begin() + points);
    }

    bool operator==(const ScopePicture&) const = default;
};

// The points of `record` that a view of `count` points shows, into `picture`:
// its 300 samples over its eight divisions, or its 120 spectrum values over
// 0..200; another count keeps the points shown. The picture takes the
// record's readouts either way; its view is not reset.
void ShowCapturePoints(ScopePicture& picture, const scope::WaveformRecord& record, int count);
// What a graph of `width` x `height` pixels shows of `record` as it shows
// `count` of its points: those points, the whole capture visible.
ScopePicture CapturePicture(const scope::WaveformRecord& record, int count, int width, int height);

// "UnDo Zoom" and every new capture: the whole range visible in a plot of the
// client size less 50 by 100 pixels, and the grid values from the full ranges.
void ResetScopeView(ScopeView& view, int client_width, int client_height);
// A new client size keeps the visible ranges (and the view's origin).
void ResizeScopeView(ScopeView& view, int client_width, int client_height);

// Pixel positions on a plot with side margin `left`, top margin `top` and
// height `plot_h`, at the given scales (the screen: 25, 50, the view's own).
class ScopeMapping {
  public:
    ScopeMapping(const ScopeView& view, int left, int top, int plot_h, double x_scale,
                 double y_scale);
    ScopeMapping(const ScopeView& view);  // the screen's margins and scales

    int x(double sample) const;
    // Grid lines are placed one sample further left than samples are.
    int gridX(double sample) const;
    int y(double value) const;

  private:
    const ScopeView& view_;
    int left_;
    int top_;
    int plot_h_;
    double x_scale_;
    double y_scale_;
};

// The sample nearest to pixel column x and the value at pixel row y (screen).
int SampleUnder(const ScopeView& view, int x);
double ValueUnder(const ScopeView& view, int y);

// A rectangle zoom from `start` to the release point (already clamped to the
// plot where it counts): nothing for a drag shorter than 5 pixels either way;
// each axis zooms only while its scale is above 0.005. True when it zoomed.
bool ZoomScope(ScopeView& view, int start_x, int start_y, int end_x, int end_y);

}  // namespace md::paint
