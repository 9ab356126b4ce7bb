// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointF>

#include <array>
#include <map>

namespace md::display {

// Resource numbers of the panel's images.
namespace art {
constexpr int kMeterBody = 205;
constexpr std::array<int, 12> kDialPlates{212, 214, 209, 207, 213, 215,
                                          206, 210, 211, 208, 228, 240};
constexpr int kNoSignal = 156;
constexpr int kHold = 165;
constexpr int kAutoRange = 160;
constexpr int kManualRange = 171;
constexpr int kMinMax = 174;
constexpr int kPeak = 180;
constexpr int kRel = 181;
constexpr int kDelta = 151;
constexpr int kDegreeC = 202;
constexpr int kDegreeF = 203;
}  // namespace art

// Every image of the panel, painted once for one device pixel ratio so that it is
// crisp on the screen it is shown on. Images keep their logical size in pixels of
// the panel (QImage::deviceIndependentSize()).
class PanelArtwork {
  public:
    explicit PanelArtwork(qreal device_pixel_ratio);

    // The image with resource number `id`; a null image for an unknown number.
    const QImage& image(int id) const;
    // Its size in panel pixels.
    QSize size(int id) const;
    qreal devicePixelRatio() const { return device_pixel_ratio_; }

  private:
    qreal device_pixel_ratio_;
    std::map<int, QImage> images_;
};

// Painters of the individual pictures, each drawing at (0, 0) in its image's size.
void PaintMeterBody(QPainter& painter);
// The dial plate of `dial_position` (0..11): a rotary selector whose pointer
// stands at the angle DialPointerAngle gives (degrees clockwise from twelve
// o'clock) around DialCentre (plate coordinates).
void PaintDialPlate(QPainter& painter, int dial_position);
QPointF DialCentre();
qreal DialPointerAngle(int dial_position);
void PaintNoSignalPlate(QPainter& painter);
void PaintAnnunciator(QPainter& painter, int id);

}  // namespace md::display
