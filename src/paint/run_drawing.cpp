// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/run_drawing.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/run/time_axis.h"
#include "paint/graph_drawing.h"

namespace md::paint {
namespace {

// Draws a run as stacked bands, one per unit, over a shared time axis. LayOutRun splits the
// rectangle, and XOfTime and YOfValue turn clock seconds and values into pixels. DrawRun draws the
// time labels, then for each unit the value grid and, clipped to the band, the traces of that unit
// through one TracePainter. That class works from summaries per pixel column, so its number of
// lines follows the plot width and not the number of points. The mappings divide by the window's
// length and the value range, so both must be above zero.
constexpr int kLeftMargin = 76;
constexpr int kRightMargin = 16;
constexpr int kTopMargin = 8;
constexpr int kBottomMargin = 34;
constexpr int kBandGap = 24;  // room for the value labels of two bands
constexpr int kFontHeight = 12;
constexpr int kValueLines = 4;  // grid lines between the top and bottom of a band
constexpr int kOverloadMark = 6;

// The points one trace draws, column by column, into one band.
class TracePainter {
  public:
    // Keeps references to the picture, the layout and the run's store, so these must outlive the
    // object, and picture.run must not be null.
    TracePainter(const RunPicture& picture, const RunLayout& layout, const QRect& band,
                 const run::ValueRange& range)
        : picture_(picture),
          layout_(layout),
          band_(band),
          range_(range),
          store_(picture.run->store()) {}

    void draw(const run::RunTrace& trace, QPainter& painter) {
        const run::RunWindow& window = picture_.window;
        const std::optional<run::PointSpan> span =
            run::TraceSpanInWindow(*picture_.run, trace, window.start, window.end);
        if (!span) {
            return;
        }
        // The buffers and previous_ start empty on every call, so one object can draw several
        // traces in turn without joining them.
        lines_.clear();
        overloads_.clear();
        previous_.reset();
        // The span can begin with a point left of the window, which is where the line coming in
        // across the left edge starts.
        if (store_.time(span->first) < window.start) {
            previous_ = pointAt(span->first);
        }
        const int width = layout_.plot.width();
        const std::vector<run::PixelColumn> columns =
            store_.pixelColumns(window.start, window.end, width, span->first, span->last);
        std::size_t shown = 0;
        for (int x = 0; x < width; ++x) {
            const run::PixelColumn& column = columns[static_cast<std::size_t>(x)];
            if (column.count > 0) {
                drawColumn(column, layout_.plot.left() + x);
                shown += column.count;
            }
        }
        const std::size_t after = span->last;
        // A last point at or beyond the window's end gives the line that leaves on the right; the
        // clip set by DrawRun cuts it off at the band.
        if (store_.time(after) >= window.end) {
            enter(after);
        }
        painter.setPen(QPen(picture_.colours.line_colour, 1));
        painter.drawLines(lines_);
        // Marks appear once the points stand more than four pixels apart on average: on a plot 800
        // wide, 199 points are marked and 200 are not.
        if (shown > 0 && shown * 4 < static_cast<std::size_t>(width)) {
            markPoints(span->first, span->last, painter);
        }
        painter.setPen(QPen(picture_.overload_colour, 1));
        painter.drawLines(overloads_);
    }

  private:
    // An overload has no height to draw at, so it gives nothing, and no line runs to or from it.
    std::optional<QPointF> pointAt(std::size_t index) const {
        if (store_.columns().overload(index)) {
            return std::nullopt;
        }
        return QPointF(XOfTime(layout_, picture_.window, store_.time(index)),
                       YOfValue(band_, range_, store_.value(index)));
    }

    // A line from the last point drawn to point `index`, unless a gap lies between.
    void enter(std::size_t index) {
        const std::optional<QPointF> point = pointAt(index);
        // previous_ is not moved on here; drawColumn does that once the whole column is handled.
        if (previous_ && point && (store_.flags(index) & run::kBreakBefore) == 0) {
            lines_.append(QLineF(*previous_, *point));
        }
    }

    // Reduces a column to at most three lines: one in from the previous point, one upright stroke
    // from the smallest to the largest value, and an overload mark. A column of 1000 points
    // between 2 and 7 becomes a single stroke from 2 to 7 plus the line that enters it.
    void drawColumn(const run::PixelColumn& column, int x) {
        enter(column.first);
        const run::Extremes& extremes = column.extremes;
        if (extremes.hasValues() && column.count > 1) {
            const double top = YOfValue(band_, range_, store_.value(extremes.max_index));
            const double bottom = YOfValue(band_, range_, store_.value(extremes.min_index));
            lines_.append(QLineF(x + 0.5, top, x + 0.5, bottom));
        }
        if (extremes.overload) {
            overloads_.append(QLineF(x + 0.5, band_.top(), x + 0.5, band_.top() + kOverloadMark));
        }
        // The next line starts at the column's last point, not at an extreme. If that point is an
        // overload, previous_ becomes empty and the trace is interrupted.
        previous_ = pointAt(column.first + column.count - 1);
    }

    // Draws squares of 3 by 3 pixels centred on the points, including the one at last and skipping
    // overloads. They have no pen, as an outline would make them larger.
    void markPoints(std::size_t first, std::size_t last, QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(picture_.colours.line_colour);
        for (std::size_t i = first; i <= last; ++i) {
            if (const std::optional<QPointF> point = pointAt(i)) {
                painter.drawRect(QRectF(point->x() - 1.5, point->y() - 1.5, 3, 3));
            }
        }
        // DrawRun frames the band with drawRect afterwards; a brush left set would fill the band
        // and cover the trace.
        painter.setBrush(Qt::NoBrush);
    }

    const RunPicture& picture_;
    const RunLayout& layout_;
    QRect band_;
    run::ValueRange range_;
    const run::RunStore& store_;
    QList<QLineF> lines_;
    QList<QLineF> overloads_;
    // Start of the next line; empty at the beginning of a trace and after an overload.
    std::optional<QPointF> previous_;
};

// A value label with as many decimals as the band's grid steps need (two
// at least, as the trend graph's).
std::string ValueLabel(double value, const run::ValueRange& range) {
    const double step = (range.max - range.min) / kValueLines;
    // Gives one decimal more than the size of the step asks for. A range of 0.01 has steps of
    // 0.0025, so 2.6 rounds up to 3 and 4 decimals result; a range of 10 has steps of 2.5, which
    // gives 1 and is raised to 2.
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))) + 1, 2, 9);
    if (std::abs(value) < step / 1e6) {
        value = 0;  // never "-0.00"
    }
    return QString::number(value, 'f', decimals).toStdString();
}

// Cuts the band into kValueLines equal parts, with dotted lines at the inner divisions and labels
// at the two edges as well. A range of 0 to 10 is labelled 10.00, 7.50, 5.00, 2.50 and 0.00 from
// the top down.
void DrawValueLabels(const RunPicture& picture, const QRect& band, const run::ValueRange& range,
                     const std::string& unit, QPainter& painter) {
    const QFontMetrics metrics(painter.font());
    painter.setPen(QPen(picture.colours.grid_colour, 1, Qt::DotLine));
    for (int k = 1; k < kValueLines; ++k) {
        const int y = band.top() + band.height() * k / kValueLines;
        painter.drawLine(band.left(), y, band.right(), y);
    }
    painter.setPen(Qt::black);
    for (int k = 0; k <= kValueLines; ++k) {
        const int y = band.top() + band.height() * k / kValueLines;
        const double value = range.max - (range.max - range.min) * k / kValueLines;
        const QString text = QString::fromStdString(ValueLabel(value, range));
        painter.drawText(band.left() - metrics.horizontalAdvance(text) - 4,
                         y + metrics.ascent() / 2, text);
    }
    painter.setPen(Qt::black);
    painter.drawText(band.left() + 4, band.top() + metrics.ascent() + 2,
                     QString::fromStdString(unit));
}

void DrawTimeLabels(const RunPicture& picture, const RunLayout& layout, QPainter& painter) {
    const run::RunWindow& window = picture.window;
    const QFontMetrics metrics(painter.font());
    // The sample text plus a gap of 12 sets how many labels fit: if it is 88 wide, a plot of 1000
    // pixels has room for 10.
    const int most =
        std::max(2, layout.plot.width() / (metrics.horizontalAdvance("00/00 00:00:00") + 12));
    const std::int64_t step = run::TickStep(window.end - window.start, most);
    // The first multiple of the step at or after the window's start: 130 with a step of 60 gives
    // 180. Ticks therefore keep their clock times when the window is moved.
    const auto first =
        static_cast<std::int64_t>(std::ceil(window.start / static_cast<double>(step))) * step;
    std::optional<std::int64_t> day;
    for (std::int64_t tick = first; static_cast<double>(tick) <= window.end; tick += step) {
        const double x = XOfTime(layout, window, static_cast<double>(tick));
        // True for the first tick and wherever the day differs from that of the tick before.
        const bool new_day = !day || run::DayOf(tick) != *day;
        day = run::DayOf(tick);
        painter.setPen(QPen(picture.colours.grid_colour, 1, Qt::DotLine));
        for (const QRect& band : layout.bands) {
            painter.drawLine(QPointF(x, band.top()), QPointF(x, band.bottom()));
        }
        painter.setPen(Qt::black);
        const QString text =
            QString::fromStdString(run::TickText(tick, step, picture.run->dateOrder(), new_day));
        const int width = metrics.horizontalAdvance(text);
        painter.drawText(QPointF(x - width / 2.0, layout.plot.bottom() + 6 + metrics.ascent()),
                         text);
    }
}

}  // namespace

// The gap lies between bands only: two units in a plot 424 high get (424 - 24) / 2 = 200 each, the
// second starting 224 below the first. No units still give one band. Sizes are held at 1 or more,
// because the mappings divide by them.
RunLayout LayOutRun(const QRect& rect, std::size_t units) {
    RunLayout layout;
    layout.plot = QRect(rect.left() + kLeftMargin, rect.top() + kTopMargin,
                        std::max(1, rect.width() - kLeftMargin - kRightMargin),
                        std::max(1, rect.height() - kTopMargin - kBottomMargin));
    const int count = static_cast<int>(std::max<std::size_t>(units, 1));
    const int height = std::max(1, (layout.plot.height() - kBandGap * (count - 1)) / count);
    for (int i = 0; i < count; ++i) {
        layout.bands.emplace_back(layout.plot.left(), layout.plot.top() + i * (height + kBandGap),
                                  layout.plot.width(), height);
    }
    return layout;
}

// Inverse of XOfTime: with the plot's left at 76, a width of 600 and a window from 0 to 300, x =
// 376 gives 150.
double TimeAtX(const RunLayout& layout, const run::RunWindow& window, double x) {
    return window.start +
           (x - layout.plot.left()) * (window.end - window.start) / layout.plot.width();
}

double XOfTime(const RunLayout& layout, const run::RunWindow& window, double time) {
    return layout.plot.left() +
           (time - window.start) * layout.plot.width() / (window.end - window.start);
}

double ValueAtY(const QRect& band, const run::ValueRange& range, double y) {
    return range.max - (y - band.top()) * (range.max - range.min) / band.height();
}

// Pixels grow downwards, so range.max lies at the top: in a band at 8 with height 200 and a range
// of 0 to 10, the value 7.5 gives 8 + 2.5 * 200 / 10 = 58.
double YOfValue(const QRect& band, const run::ValueRange& range, double value) {
    const double y = band.top() + (range.max - value) * band.height() / (range.max - range.min);
    // Far outside values are drawn just outside the band (the clip hides them).
    return std::clamp(y, band.top() - 1e4, band.bottom() + 1e4);
}

std::optional<std::size_t> BandAt(const RunLayout& layout, int y) {
    for (std::size_t i = 0; i < layout.bands.size(); ++i) {
        if (y >= layout.bands[i].top() && y <= layout.bands[i].bottom()) {
            return i;
        }
    }
    return std::nullopt;
}

void DrawRun(const RunPicture& picture, const QRect& rect, QPainter& painter) {
    painter.save();
    painter.fillRect(rect, picture.colours.border_colour);
    painter.setFont(LabelFont(kFontHeight));
    const std::size_t units = picture.run == nullptr ? 0 : picture.run->units().size();
    const RunLayout layout = LayOutRun(rect, units);
    for (const QRect& band : layout.bands) {
        painter.fillRect(band, picture.colours.background_colour);
    }
    // The window holds one value range per unit, in the order of the units. If the counts differ,
    // only the empty bands are shown.
    if (units == 0 || picture.window.values.size() != units) {
        painter.restore();
        return;
    }
    DrawTimeLabels(picture, layout, painter);
    for (std::size_t unit = 0; unit < units; ++unit) {
        const QRect& band = layout.bands[unit];
        const run::ValueRange& range = picture.window.values[unit];
        DrawValueLabels(picture, band, range, picture.run->units()[unit], painter);
        // Set after the labels, which stand outside the band, and lifted before the next band's
        // labels are drawn.
        painter.setClipRect(band);
        TracePainter trace_painter(picture, layout, band, range);
        for (const run::RunTrace& trace : picture.run->traces()) {
            if (trace.unit == picture.run->units()[unit]) {
                trace_painter.draw(trace, painter);
            }
        }
        painter.setClipping(false);
        painter.setPen(Qt::black);
        // With a pen 1 pixel wide, drawRect covers one pixel more than the rectangle each way, so
        // it is shrunk to stay inside the band.
        painter.drawRect(band.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

}  // namespace md::paint
