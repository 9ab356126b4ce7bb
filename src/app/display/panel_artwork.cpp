// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/panel_artwork.h"

#include "app/display/panel_geometry.h"
#include "app/display/unit_artwork.h"

#include <QPainter>

#include <functional>

namespace md::display {

namespace {

QImage Paint(QSize size, qreal device_pixel_ratio, const std::function<void(QPainter&)>& paint) {
    QImage image(size * device_pixel_ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(device_pixel_ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

const QImage kNullImage;

}  // namespace

PanelArtwork::PanelArtwork(qreal device_pixel_ratio) : device_pixel_ratio_(device_pixel_ratio) {
    const auto add = [&](int id, QSize size, const std::function<void(QPainter&)>& paint) {
        images_.emplace(id, Paint(size, device_pixel_ratio, paint));
    };
    add(art::kMeterBody, kBodySize, PaintMeterBody);
    for (int position = 0; position < kDialPlateCount; ++position) {
        add(art::kDialPlates[position], kDialPlateSize,
            [position](QPainter& painter) { PaintDialPlate(painter, position); });
    }
    add(art::kNoSignal, QSize(189, 50), PaintNoSignalPlate);

    const std::pair<int, QSize> annunciators[] = {
        {art::kHold, {43, 16}},   {art::kAutoRange, {83, 19}}, {art::kManualRange, {83, 19}},
        {art::kMinMax, {43, 14}}, {art::kPeak, {43, 13}},      {art::kRel, {43, 16}},
        {art::kDelta, {25, 25}},  {art::kDegreeC, {20, 17}},   {art::kDegreeF, {20, 17}},
    };
    for (const auto& [id, size] : annunciators) {
        add(id, size, [id = id](QPainter& painter) { PaintAnnunciator(painter, id); });
    }
    for (int id : UnitImageIds()) {
        add(id, UnitImageSize(id), [id](QPainter& painter) { PaintUnitImage(painter, id); });
    }
}

const QImage& PanelArtwork::image(int id) const {
    const auto it = images_.find(id);
    return it == images_.end() ? kNullImage : it->second;
}

QSize PanelArtwork::size(int id) const {
    return image(id).deviceIndependentSize().toSize();
}

}  // namespace md::display
