// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/bar_graph.h"

#include "app/display/lcd_screen.h"
#include "app/display/lcd_text.h"
#include "app/display/panel_geometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace md::display {

namespace {

bool OneOf(const std::string& function, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* name) { return function == name; });
}

// Functions whose readings never go below zero, and those that do.
bool IsUnipolarFunction(const std::string& f) {
    return OneOf(f, {"VAC", "RES", "Diode", "mVAC", "AAC", "mAAC", "uAAC"});
}
bool IsBipolarFunction(const std::string& f) {
    return OneOf(f, {"VDC", "mVDC", "ADC", "mADC", "uADC"});
}

// Truncation toward zero; a reading that is not a number gives no length at all
// rather than an undefined conversion.
int Trunc(double x) {
    if (!std::isfinite(x))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(x), -1e6, 1e6));
}

// Geometry shared by every part of the scale.
struct ScaleGeometry {
    int w;
    int h;
    double x0;  // left end of the scale, 2w/15
    int yc;     // base line, h/2

    // x of a tick or label: `per_step` is the scale length divided by the number
    // of steps it is cut into (11/150 for ten steps, 11/75 for five, 11/750 for 50).
    double stepX(int k, double per_step) const { return (k * w) * per_step + x0; }
};

void DrawTicks(LcdScreen& screen, const ScaleGeometry& g) {
    screen.drawLine(Trunc(g.x0), g.yc, Trunc(13.0 * g.w / 15), g.yc);
    for (int k = 0; k <= 10; ++k) {
        const int x = Trunc(g.stepX(k, 11.0 / 150));
        screen.drawLine(x, g.yc, x, g.yc + 8);
    }
    for (int k = 0; k <= 50; ++k) {
        const int x = Trunc(g.stepX(k, 11.0 / 750));
        screen.drawLine(x, g.yc, x, g.yc + 5);
    }
}

std::string LabelText(float minimum, float span, int k, int steps) {
    return FormatFixed(minimum + (static_cast<double>(k) / steps) * span, 0);
}

// Labels are kept this many pixels apart, and the unit this far from the glass's
// right edge.
constexpr int kLabelGap = 3;
constexpr int kEdgeMargin = 2;

// Draws `steps` + 1 labels centred under the ticks `per_step` apart, the font
// narrowed where the widest label would run into its neighbour. Returns the width
// of the last label.
int DrawLabels(LcdScreen& screen, const ScaleGeometry& g, float minimum, float span, int steps,
               double per_step) {
    std::vector<std::string> texts;
    int widest = 0;
    for (int k = 0; k <= steps; ++k) {
        texts.push_back(LabelText(minimum, span, k, steps));
        widest = std::max(widest, screen.textWidth(texts.back()));
    }
    const double room = g.w * per_step - kLabelGap;
    if (widest > room)
        screen.squeezeFont(room / widest);
    int width = 0;
    for (int k = 0; k <= steps; ++k) {
        width = screen.textWidth(texts[k]);
        screen.drawText(Trunc(g.stepX(k, per_step) - width / 2.0), g.yc + 8, texts[k]);
    }
    return width;
}

// Labels under every second major tick (unipolar scales and bipolar scales of
// -500 and below).
int DrawFiveLabels(LcdScreen& screen, const ScaleGeometry& g, float minimum, float span) {
    return DrawLabels(screen, g, minimum, span, 5, 11.0 / 75);
}

// Labels under all eleven major ticks (bipolar scales above -500).
int DrawTenLabels(LcdScreen& screen, const ScaleGeometry& g, float minimum, float span) {
    return DrawLabels(screen, g, minimum, span, 10, 11.0 / 150);
}

// The unit follows the last label and is narrowed to end inside the glass.
void DrawUnit(LcdScreen& screen, const ScaleGeometry& g, int last_label_width) {
    const int x = Trunc(g.stepX(5, 11.0 / 75) + last_label_width / 2.0);
    screen.drawTextWithin(x, g.yc + 8, screen.reading().unit, g.w - kEdgeMargin - x);
}

void DrawBar(LcdScreen& screen, const ScaleGeometry& g, int x, int width) {
    screen.fillRect(QRect(x, Trunc(g.h * 0.5 - 5), width, 5), kStripColour);
}

// The bar of a bipolar scale grows from the centre to the right or to the left.
void DrawBipolarBar(LcdScreen& screen, const ScaleGeometry& g, float maximum, float minimum,
                    float value, bool limit_at_overload) {
    const float ol_value = screen.reading().ol_value;
    const float span = maximum - minimum;
    const double length = 11.0 * g.w / 15;
    float v = value;
    if (v > 0) {
        v = std::min(v, maximum);
        if (limit_at_overload && v > ol_value)
            v = maximum;
        DrawBar(screen, g, Trunc(g.w / 2.0), Trunc(length * v / span));
    } else {
        if (std::fabs(v) > maximum)
            v = minimum;
        if (limit_at_overload && std::fabs(v) > ol_value)
            v = minimum;
        const int q = Trunc(length * v / span);
        DrawBar(screen, g, Trunc(g.w / 2.0 + q), -q);
    }
}

}  // namespace

std::optional<BarScale> BasicBarScale(int decimals, const std::string& function) {
    const bool unipolar = IsUnipolarFunction(function);
    const bool bipolar = IsBipolarFunction(function);
    switch (decimals) {
        case 4:
            if (unipolar)
                return BarScale{5, 0};
            if (bipolar)
                return BarScale{5, -5};
            break;
        case 3:
            // The 10 A range has its own scale.
            if (function == "AAC")
                return BarScale{10, 0};
            if (function == "ADC")
                return BarScale{10, -10};
            if (unipolar)
                return BarScale{50, 0};
            if (bipolar)
                return BarScale{50, -50};
            break;
        case 2:
            if (unipolar)
                return BarScale{500, 0};
            if (bipolar)
                return BarScale{500, -500};
            break;
        case 1:
            if (function == "uAAC")
                return BarScale{5000, 0};
            if (function == "uADC")
                return BarScale{5000, -5000};
            if (unipolar)
                return BarScale{1000, 0};
            if (bipolar)
                return BarScale{1000, -1000};
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::optional<BarScale> RelativePeakBarScale(int decimals, const std::string& function) {
    const bool bipolar = IsBipolarFunction(function);
    // "Diode" has no 1-decimal range on these screens.
    const bool unipolar = IsUnipolarFunction(function) && !(decimals == 1 && function == "Diode");
    switch (decimals) {
        case 4:
        case 3:
        case 2: {
            const float maximum = decimals == 4 ? 5.0f : decimals == 3 ? 50.0f : 500.0f;
            if (unipolar)
                return BarScale{maximum, 0};
            if (bipolar)
                return BarScale{maximum, -maximum};
            break;
        }
        case 1:
            if (unipolar)
                return BarScale{1000, 0};
            if (bipolar)
                return BarScale{1000, -1000};
            break;
        default:
            break;
    }
    return std::nullopt;
}

void DrawBarGraph(LcdScreen& screen, float maximum, float minimum, float value) {
    const LcdScreen::Font previous = screen.selectedFont();
    screen.selectFont(LcdScreen::Font::Scale);
    screen.setTextColour(kLcdTextColour);

    const ScaleGeometry g{screen.width(), screen.height(), 2.0 * screen.width() / 15,
                          screen.height() / 2};
    DrawTicks(screen, g);
    const float span = maximum - minimum;

    if (minimum >= 0) {
        DrawUnit(screen, g, DrawFiveLabels(screen, g, minimum, span));
        float v = std::min(value, maximum);
        if (v > screen.reading().ol_value)
            v = maximum;
        // A negative reading on a scale that starts at zero has no bar.
        DrawBar(screen, g, Trunc(g.x0), Trunc(11.0 * g.w * v / (15.0 * maximum)));
    } else if (minimum > -500) {
        const int last_width = DrawTenLabels(screen, g, minimum, span);
        DrawBipolarBar(screen, g, maximum, minimum, value, true);
        DrawUnit(screen, g, last_width);
    } else {
        screen.drawText(Trunc(g.stepX(5, 11.0 / 150) - 2), g.yc + 8, std::string("0"));
        const int last_width = DrawFiveLabels(screen, g, minimum, span);
        DrawBipolarBar(screen, g, maximum, minimum, value, false);
        DrawUnit(screen, g, last_width);
    }
    screen.selectFont(previous);
}

}  // namespace md::display
