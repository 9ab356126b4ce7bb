#pragma once

// Picture comparison for the tests that draw: the screens of the display
// panel and the FFT plot against their golden pictures.
#include <QImage>
#include <QRect>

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

}  // namespace md::test
