// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/lcd_fonts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>

namespace md::display {

namespace {

const QString kLcdFace = QStringLiteral("Time New Roman");

// Average character width per pixel of size by the classic definition a width
// request is matched against: the advances of the lower-case letters and the
// space, weighted by their frequency in English text. (Newer faces declare an
// average over all their glyphs instead, which would make the fonts too narrow.)
qreal AverageWidthPerPixel(const QFont& probe, int probe_size) {
    static constexpr std::array<std::pair<char, int>, 27> kWeights{{
        {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20},  {'g', 14},
        {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20},  {'n', 56},
        {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71},  {'u', 31},
        {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166},
    }};
    const QFontMetricsF metrics(probe);
    qreal total = 0;
    for (const auto& [letter, weight] : kWeights) {
        total += metrics.horizontalAdvance(QLatin1Char(letter)) * weight;
    }
    return total / 1000 / probe_size;
}

}  // namespace

CellFont MakeCellFont(const QString& family, int cell_height, int average_width) {
    // Measure the face at a large size, where rounding does not distort the ratios.
    constexpr int kProbeSize = 200;
    QFont probe(family);
    probe.setPixelSize(kProbeSize);
    probe.setWeight(QFont::Normal);
    const QFontMetricsF probe_metrics(probe);
    const qreal cell_per_pixel = (probe_metrics.ascent() + probe_metrics.descent()) / kProbeSize;
    const qreal width_per_pixel = AverageWidthPerPixel(probe, kProbeSize);

    CellFont result{QFont(family), 1.0};
    result.font.setWeight(QFont::Normal);
    const int pixel_size = std::max(1, static_cast<int>(std::lround(cell_height / cell_per_pixel)));
    result.font.setPixelSize(pixel_size);
    if (average_width > 0 && width_per_pixel > 0) {
        result.x_scale = std::clamp(average_width / (width_per_pixel * pixel_size), 0.25, 4.0);
    }
    return result;
}

CellFont LcdBigFont() {
    return MakeCellFont(kLcdFace, 36, 20);
}
CellFont LcdSmallFont() {
    return MakeCellFont(kLcdFace, 17, 6);
}
CellFont LcdScaleFont() {
    return MakeCellFont(kLcdFace, 10, 5);
}

}  // namespace md::display
