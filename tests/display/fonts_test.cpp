// SPDX-License-Identifier: GPL-3.0-or-later
// The LCD fonts: the face names of the meter's screens resolve to the Liberation
// faces, and each font has the cell height and average width the screens ask for.
#include "app/display/lcd_fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace md::display {
namespace {

TEST(LcdFonts, FaceNamesResolveToTheLiberationFaces) {
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Time New Roman"))).family(),
              QStringLiteral("Liberation Serif"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(),
              QStringLiteral("Liberation Sans"));
}

struct CellCase {
    display::CellFont (*make)();
    int height;
    int width;
};

class LcdFontCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(LcdFontCell, HasTheRequestedCellHeightAndAverageWidth) {
    const CellCase c = GetParam();
    const display::CellFont font = c.make();
    const QFontMetricsF metrics(font.font);
    EXPECT_NEAR(metrics.ascent() + metrics.descent(), c.height, 1.0);
    // Average of the lower-case alphabet and space, weighted as in English text.
    const QString sample = QStringLiteral("etaoin shrdlu etaoin shrdlu cmfwypvbgkqjxz      ");
    const double average = metrics.horizontalAdvance(sample) * font.x_scale / sample.size();
    EXPECT_NEAR(average, c.width, c.width * 0.2);
}

INSTANTIATE_TEST_SUITE_P(BigSmallScale, LcdFontCell,
                         ::testing::Values(CellCase{display::LcdBigFont, 36, 20},
                                           CellCase{display::LcdSmallFont, 17, 6},
                                           CellCase{display::LcdScaleFont, 10, 5}));

}  // namespace
}  // namespace md::display
