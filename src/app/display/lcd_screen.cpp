// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/lcd_screen.h"

#include "app/display/lcd_fonts.h"
#include "app/display/panel_artwork.h"
#include "app/display/panel_geometry.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace md::display {

namespace {

int LineHeight(const CellFont& font) {
    const QFontMetrics metrics(font.font);
    return metrics.ascent() + metrics.descent() + metrics.leading();
}

}  // namespace

LcdScreen::LcdScreen(QSize size, const PanelArtwork& artwork, protocol::Reading& reading,
                     int& dial_position)
    : size_(size),
      artwork_(artwork),
      reading_(reading),
      dial_position_(dial_position),
      image_(size * artwork.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied),
      big_(LcdBigFont()),
      small_(LcdSmallFont()),
      scale_(LcdScaleFont()),
      big_line_height_(LineHeight(big_)),
      small_line_height_(LineHeight(small_)) {
    image_.setDevicePixelRatio(artwork.devicePixelRatio());
    image_.fill(kLcdColour);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setPen(kLcdTextColour);
}

const CellFont& LcdScreen::font(Font which) const {
    switch (which) {
        case Font::Big:
            return big_;
        case Font::Scale:
            return scale_;
        case Font::Small:
            break;
    }
    return small_;
}

void LcdScreen::selectFont(Font which) {
    selected_ = which;
    squeeze_ = 1.0;
}

void LcdScreen::squeezeFont(qreal factor) {
    squeeze_ = std::clamp(factor, 0.1, 1.0);
}

int LcdScreen::lineHeight() const {
    return LineHeight(font(selected_));
}

int LcdScreen::textWidth(const QString& text) const {
    const CellFont& cell_font = font(selected_);
    return static_cast<int>(std::lround(QFontMetricsF(cell_font.font).horizontalAdvance(text) *
                                        cell_font.x_scale * squeeze_));
}

void LcdScreen::setTextColour(const QColor& colour) {
    painter_.setPen(colour);
}

void LcdScreen::drawText(int x, int y, const QString& text) {
    const CellFont& cell_font = font(selected_);
    painter_.save();
    painter_.setFont(cell_font.font);
    painter_.translate(x, y + QFontMetrics(cell_font.font).ascent());
    painter_.scale(cell_font.x_scale * squeeze_, 1.0);
    painter_.drawText(QPointF(0, 0), text);
    painter_.restore();
}

void LcdScreen::drawTextWithin(int x, int y, const std::string& text, int max_width) {
    const QString q = QString::fromStdString(text);
    const qreal previous = squeeze_;
    const int width = textWidth(q);
    if (width > max_width && width > 0)
        squeeze_ = previous * std::max(max_width, 1) / width;
    drawText(x, y, q);
    squeeze_ = previous;
}

void LcdScreen::fillRect(const QRect& rect, const QColor& colour) {
    if (rect.width() > 0 && rect.height() > 0)
        painter_.fillRect(rect, colour);
}

void LcdScreen::drawLine(int x1, int y1, int x2, int y2) {
    // Black, one pixel wide, the end point left out, as the platform draws lines.
    // The screens only draw horizontal and vertical lines.
    if (x1 == x2) {
        painter_.fillRect(QRect(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1)), kLcdTextColour);
    } else if (y1 == y2) {
        painter_.fillRect(QRect(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1), kLcdTextColour);
    } else {
        const QPen previous = painter_.pen();
        painter_.setPen(QPen(kLcdTextColour, 1));
        painter_.drawLine(QPoint(x1, y1), QPoint(x2, y2));
        painter_.setPen(previous);
    }
}

void LcdScreen::drawImage(int x, int y, int id) {
    const QImage& picture = artwork_.image(id);
    if (!picture.isNull())
        painter_.drawImage(QPoint(x, y), picture);
}

QImage LcdScreen::finish() {
    if (painter_.isActive())
        painter_.end();
    return image_;
}

}  // namespace md::display
