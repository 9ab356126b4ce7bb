// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Picture comparison for the tests that draw: the display panel's screens,
// the FFT plot and the oscilloscope graph against their golden pictures.
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace md::test {

// Number of pixels in `area` where the two images differ by more than
// `tolerance` in any colour channel.
inline int DifferingPixels(const QImage& actual, const QImage& expected, const QRect& area,
                           int tolerance = 0) {
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int worst =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (worst > tolerance) {
                ++count;
            }
        }
    }
    return count;
}

// Compares `actual` with the golden picture `golden_dir`/NAME.png after
// saving it as `screens_dir`/NAME.png for a look. MD_UPDATE_GOLDEN=1 writes
// the golden picture instead (the test is then skipped). Anti-aliased glyph
// edges may move by a shade between font library versions; a change of
// layout moves whole glyphs or lines and exceeds the allowance (one pixel in
// a thousand differing by more than 24) at once.
inline void ExpectMatchesGolden(const QImage& picture, const QString& golden_dir,
                                const QString& screens_dir, const QString& name) {
    const QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
    QDir().mkpath(screens_dir);
    actual.save(QDir(screens_dir).filePath(name + QStringLiteral(".png")));
    const QString golden_path = QDir(golden_dir).filePath(name + QStringLiteral(".png"));
    if (qEnvironmentVariableIntValue("MD_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(actual.save(golden_path));
        GTEST_SKIP() << "golden picture written";
    }
    const QImage golden(golden_path);
    ASSERT_FALSE(golden.isNull()) << "missing " << golden_path.toStdString()
                                  << "; run with MD_UPDATE_GOLDEN=1";
    ASSERT_EQ(golden.size(), actual.size());
    EXPECT_LE(DifferingPixels(actual, golden, actual.rect(), 24),
              actual.width() * actual.height() / 1000)
        << "the picture changed; compare " << screens_dir.toStdString() << "/" << name.toStdString()
        << ".png with the golden";
}

}  // namespace md::test
