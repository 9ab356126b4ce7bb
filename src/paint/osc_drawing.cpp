// SPDX-License-Identifier: GPL-3.0-or-later
// DrawScope: the one drawing routine of the oscilloscope graph, shared by the
// screen and the printouts.
#include "paint/osc_drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "core/base/format_text.h"
#include "core/scope/scope_texts.h"
#include "paint/printed_page.h"

namespace md::paint {
namespace {

const QColor kGrid(32, 174, 71);
const QColor kCursor(0, 0, 255);
const QColor kTrace(255, 255, 0);
const QColor kFrame(39, 58, 100);
const QColor kLabelBox(78, 67, 65);
const QColor kLightBox(222, 222, 222);
const QColor kCouplingBox(93, 97, 80);
const QColor kTriggerBox(0, 146, 220);
constexpr int kSingleCapture = 4;
constexpr int kFftCapture = 3;
constexpr int kRecCapture = 2;

QFont ScopeFont(int height) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(std::max(1, height));
    font.setWeight(QFont::ExtraLight);
    return font;
}

// The scope font of height `f`, or smaller until `text` is at most `width`
// pixels wide on `surface`.
QFont FontFitting(const QPainter& surface, int f, const QString& text, int width) {
    QFont font = ScopeFont(f);
    for (int height = f; height > 6; --height) {
        font = ScopeFont(height);
        if (QFontMetrics(font, surface.device()).horizontalAdvance(text) <= width) {
            break;
        }
    }
    return font;
}

// Line height of a font on `surface`: character height plus external leading.
int LineHeight(const QPainter& surface, const QFont& font) {
    const QFontMetrics metrics(font, surface.device());
    return metrics.height() + metrics.leading();
}

// The scope font of height `f`, or smaller until `lines` of its lines fit in
// `room` pixels.
QFont FontForLines(const QPainter& surface, int f, int lines, int room) {
    QFont font = ScopeFont(f);
    for (int height = f; height > 6 && lines * LineHeight(surface, font) > room; --height) {
        font = ScopeFont(height - 1);
    }
    return font;
}

// Text placed by its top-left corner, as the scope's texts are.
void TextAt(QPainter& surface, const QFont& font, const QColor& colour, int x, int y,
            const QString& text) {
    surface.setFont(font);
    surface.setPen(colour);
    surface.drawText(x, y + QFontMetrics(font, surface.device()).ascent(), text);
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The zero-level marker: a 20x23 arrow head pointing right (into the plot
// from the left) or left (from the right).
void ZeroMarker(QPainter& surface, int x, int y, bool pointing_right, const QColor& colour) {
    QPainterPath arrow;
    if (pointing_right) {
        arrow.moveTo(x + 2, y + 2);
        arrow.lineTo(x + 18, y + 11.5);
        arrow.lineTo(x + 2, y + 21);
    } else {
        arrow.moveTo(x + 18, y + 2);
        arrow.lineTo(x + 2, y + 11.5);
        arrow.lineTo(x + 18, y + 21);
    }
    arrow.closeSubpath();
    surface.save();
    surface.setRenderHint(QPainter::Antialiasing);
    surface.setPen(Qt::NoPen);
    surface.setBrush(colour);
    surface.drawPath(arrow);
    surface.restore();
}

// The trigger marker: an orange "T" in a 38x38 square whose lower-right
// corner is (right, bottom); the rest of the square stays transparent.
void TriggerMarker(QPainter& surface, int right, int bottom) {
    const QRect box(right - 38, bottom - 38, 38, 38);
    surface.save();
    surface.setRenderHint(QPainter::Antialiasing);
    surface.setPen(Qt::NoPen);
    surface.setBrush(QColor(255, 140, 0));
    surface.drawRect(QRect(box.left() + 6, box.top() + 6, 26, 6));
    surface.drawRect(QRect(box.left() + 16, box.top() + 6, 6, 26));
    surface.restore();
}

// The trigger symbol in its box: a falling or rising edge with an arrow
// head, or a positive pulse. Offsets are given at screen scale (m = 25,
// t = 50) and scale with the margins.
void TriggerSymbol(QPainter& surface, int edge, int right, int bottom, double sx, double sy,
                   int pen) {
    struct Segment {
        int x1, y1, x2, y2;
    };
    static const Segment kFalling[] = {{-72, 13, -58, 13},
                                       {-49, 37, -34, 37},
                                       {-58, 13, -49, 37},
                                       {-53, 25, -60, 21},
                                       {-53, 25, -52, 17}};
    static const Segment kRising[] = {{-49, 13, -34, 13},
                                      {-72, 37, -58, 37},
                                      {-49, 13, -58, 37},
                                      {-53, 25, -60, 29},
                                      {-53, 25, -52, 33}};
    static const Segment kPulse[] = {{-59, 13, -49, 13},
                                     {-59, 13, -59, 37},
                                     {-49, 13, -49, 37},
                                     {-72, 37, -59, 37},
                                     {-49, 37, -34, 37}};
    const Segment* begin = nullptr;
    std::size_t count = 0;
    switch (edge) {
        case 1:
            begin = kFalling;
            count = std::size(kFalling);
            break;
        case 2:
            begin = kRising;
            count = std::size(kRising);
            break;
        case 3:
            begin = kPulse;
            count = std::size(kPulse);
            break;
        default:
            return;
    }
    surface.setPen(QPen(Qt::white, pen));
    for (std::size_t i = 0; i < count; ++i) {
        const Segment& s = begin[i];
        surface.drawLine(right + qRound(s.x1 * sx), bottom + qRound(s.y1 * sy),
                         right + qRound(s.x2 * sx), bottom + qRound(s.y2 * sy));
    }
}

}  // namespace

void DrawScope(QPainter& surface, const ScopePicture& picture, int m, int f, int t, bool printing,
               const QRect& area, double x_scale, double y_scale) {
    // NOLINTBEGIN(readability-identifier-naming): the drawing rule's letters
    const int W = area.width();
    const int H = area.height();
    // NOLINTEND(readability-identifier-naming)
    const int pw = W - 2 * m;
    const int ph = H - 2 * t;
    const double sx = m / 25.0;  // screen offsets scale with the margins
    const double sy = t / 50.0;
    // One screen pixel: a printer's device pixels are far smaller.
    const int pixel = printing && surface.device() != nullptr
                          ? std::max(1, qRound(surface.device()->logicalDpiX() / 96.0))
                          : 1;
    const QColor text_colour = printing ? QColor(Qt::black) : QColor(Qt::white);
    const ScopeView& view = picture.view;
    const ScopeMapping map(view, m, t, ph, x_scale, y_scale);
    const scope::WaveformInfo& info = picture.info;

    surface.save();
    surface.setRenderHint(QPainter::Antialiasing, false);
    surface.setBackgroundMode(Qt::TransparentMode);
    surface.setClipRect(QRect(0, 0, W, H));

    // 1. Grid; a Single capture marks its trigger position with a wide line.
    surface.setPen(QPen(kGrid, pixel, Qt::DotLine));
    for (double value : view.grid_y) {
        const int y = map.y(value);
        surface.drawLine(m, y, W - m, y);
    }
    for (std::size_t k = 0; k < view.grid_x.size(); ++k) {
        const int x = map.gridX(view.grid_x[k]);
        surface.drawLine(x, t, x, t + ph);
        if (k == 2 && info.capture_type == kSingleCapture) {
            for (int offset : {-2, -1, 1, 2}) {
                surface.drawLine(x + offset * pixel, t, x + offset * pixel, t + ph);
            }
        }
    }
    // 2. The trigger level of a Single capture.
    if (info.capture_type == kSingleCapture) {
        TriggerMarker(surface, map.gridX(view.grid_x[2]), map.y(info.trigger_level / 1000.0));
    }
    // 3. The measuring cursors, in the waveform view of a capture other than FFT.
    if (picture.points > 1 && !picture.spectrumView() && info.capture_type != kFftCapture) {
        surface.setPen(QPen(kCursor, 2 * pixel));
        surface.drawLine(map.x(info.period_start), t, map.x(info.period_start), t + ph);
        surface.drawLine(map.x(info.period_end), t, map.x(info.period_end), t + ph);
        surface.drawLine(m, map.y(info.maximum), W - m, map.y(info.maximum));
        surface.drawLine(m, map.y(info.minimum), W - m, map.y(info.minimum));
    }
    // 4. The trace.
    if (picture.points > 1) {
        surface.setPen(QPen(printing ? OnPaper(kTrace) : kTrace, 2 * pixel));
        QPolygon trace;
        for (int i = std::max(0, static_cast<int>(std::trunc(view.view_x))); i < picture.points;
             ++i) {
            trace << QPoint(map.x(i), map.y(picture.data[static_cast<std::size_t>(i)]));
        }
        surface.drawPolyline(trace);
    }
    // 5. The frame hides whatever the trace drew outside the plot.
    const QColor frame = printing ? QColor(Qt::white) : kFrame;
    surface.fillRect(QRect(QPoint(0, 0), QPoint(W - 1, t - 1)), frame);
    surface.fillRect(QRect(QPoint(0, 0), QPoint(m - 1, H - 1)), frame);
    surface.fillRect(QRect(QPoint(0, t + ph + 1), QPoint(W - 1, H - 1)), frame);
    surface.fillRect(QRect(QPoint(W - m + 1, 0), QPoint(W - 1, H - 1)), frame);

    const QFont font = ScopeFont(f);
    // NOLINTNEXTLINE(readability-identifier-naming): the drawing rule's letter
    const int L = LineHeight(surface, font);
    // 6. Header: date, time, capture label, REC page.
    const int y0 = (t - L) / 2;
    const QString date =
        Text(base::FormatText("%.2d/%.2d/%d", info.date_a, info.date_b, info.year));
    TextAt(surface, font, text_colour, 2 * m, y0, date);
    // The time follows the date; a font wider than the meter's moves it
    // right rather than over the date.
    const int date_end = 2 * m + QFontMetrics(font, surface.device()).horizontalAdvance(date);
    const QFont time_font = ScopeFont(f - 4);
    TextAt(surface, time_font, text_colour, std::max(6 * m + 5, date_end + m / 3),
           y0 + L - LineHeight(surface, time_font),
           Text(base::FormatText("%.2d:%.2d:%.2d", info.hour, info.minute, info.second)));
    if (!printing) {
        surface.fillRect(QRect(QPoint(W / 2 - 2 * m, y0), QPoint(W / 2 + 2 * m, y0 + L)),
                         kLabelBox);
    }
    // The kind box names every capture's kind, a live capture's too; a name
    // wider than the box ("No store") takes a smaller font.
    const QString kind = Text(scope::CaptureKindText(info.capture_type));
    TextAt(surface, FontFitting(surface, f, kind, 3 * m), text_colour, W / 2 - m, y0, kind);
    if (info.capture_type == kRecCapture) {
        surface.fillRect(QRect(QPoint(pw - 4 * m, y0), QPoint(pw - m, y0 + L)), kLightBox);
        TextAt(surface, font, text_colour, pw - 4 * m, y0 + 3,
               Text(base::FormatText("PAGE %d", info.page)));
    }
    // 7. Bottom band of the waveform view: coupling and scale, Vp-p,
    // frequency, rate and period.
    const bool no_frequency = info.frequency == -1;
    if (picture.points == scope::kSampleCount) {
        surface.fillRect(QRect(QPoint(m, H - L), QPoint(6 * m + 8, H - 2)), kCouplingBox);
        const QString coupling =
            (info.coupling == 0 ? QStringLiteral("AC ") : QStringLiteral("DC")) +
            Text(info.volts_per_div_label);
        TextAt(surface, FontFitting(surface, f, coupling, 5 * m + 8), Qt::yellow, m, H - L,
               coupling);
        const QFont small = ScopeFont(f - 5);
        TextAt(surface, small, text_colour, 2 * m, H - L - LineHeight(surface, small),
               QStringLiteral("Vp-p=") + Text(info.vpp_text));
        surface.fillRect(
            QRect(QPoint(W / 2 - 2 * m - 3, t + ph + 5), QPoint(W / 2 + 2 * m + 3, H - 5)),
            kLightBox);
        // A text wider than its box (a cursor's "41.322 KHz", a scale of
        // "100.0 mV/div") takes a smaller font.
        const QString frequency = no_frequency ? QStringLiteral("---") : Text(info.frequency_text);
        TextAt(surface, FontFitting(surface, f, frequency, 4 * m + 2), Qt::black,
               no_frequency ? W / 2 - m / 2 : W / 2 - 2 * m, t + ph + t / 4, frequency);
        TextAt(surface, font, text_colour, W / 2 + 3 * m, H - L - 3, Text(info.rate_label));
        TextAt(surface, font, text_colour, W / 2 + 3 * m, H - 2 * L,
               no_frequency ? QStringLiteral("---") : Text(info.period_text));
    }
    // 8. Trigger box and symbol.
    surface.fillRect(QRect(QPoint(pw - 3 * m - 3, t + ph + 5), QPoint(pw - m - 3, H - 5)),
                     kTriggerBox);
    TriggerSymbol(surface, info.trigger_edge, pw, t + ph, sx, sy, 2 * pixel);
    // 9. Speed, the active one highlighted (darker on paper). Both lines stand
    // whole in the band under the plot: a font too tall for two lines there
    // takes a smaller size.
    const bool fast = info.speed == 0;
    const QColor active = printing ? OnPaper(Qt::yellow) : QColor(Qt::yellow);
    const QFont speed_font = FontForLines(surface, f, 2, H - (t + ph) - 3 - 2 * pixel);
    TextAt(surface, speed_font, fast ? active : text_colour, pw - m + 6, t + ph + 3,
           QStringLiteral("Fast"));
    TextAt(surface, speed_font, fast ? text_colour : active, pw - m + 6,
           t + ph + LineHeight(surface, speed_font) + 3, QStringLiteral("Slow"));
    // 10. Zero-level markers.
    const int y1 = map.y(0.0) - L / 2;
    ZeroMarker(surface, 0, y1, true, printing ? QColor(Qt::black) : QColor(Qt::yellow));
    ZeroMarker(surface, W - m + 4, y1, false, printing ? QColor(Qt::black) : QColor(Qt::yellow));
    surface.restore();
}

}  // namespace md::paint
