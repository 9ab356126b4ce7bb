// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/display/lcd_fonts.h"
#include "core/protocol/reading.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <string>

namespace md::display {

class PanelArtwork;

// The LCD buffer one screen is composed in: an image of the LCD rectangle's size
// filled with the LCD colour, with the drawing operations the screens use. Text
// is placed as the meter's screens place it: (x, y) is the top-left corner of the
// text cell, not its baseline. All coordinates are relative to the LCD rectangle.
//
// A screen also reads the panel's copy of the Reading through it and may write the
// few fields and the dial position the screens are allowed to change.
class LcdScreen {
  public:
    LcdScreen(QSize size, const PanelArtwork& artwork, protocol::Reading& reading,
              int& dial_position);

    LcdScreen(const LcdScreen&) = delete;
    LcdScreen& operator=(const LcdScreen&) = delete;

    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    protocol::Reading& reading() { return reading_; }
    int& dialPosition() { return dial_position_; }
    const PanelArtwork& artwork() const { return artwork_; }

    // Fonts. `small` is the one selected for most of a screen.
    enum class Font { Big, Small, Scale };
    // Selects a font at its natural width (any squeeze is undone).
    void selectFont(Font font);
    // Narrows the selected font's glyphs to `factor` (0 < factor <= 1) of their
    // width for the texts that follow, so that a text fits its place on the glass
    // without moving; textWidth() measures with the squeeze.
    void squeezeFont(qreal factor);
    Font selectedFont() const { return selected_; }
    // Line height of the selected font: text height plus external leading.
    int lineHeight() const;
    // Line heights of the big and small fonts (Hb and Hs of the screens).
    int bigLineHeight() const { return big_line_height_; }
    int smallLineHeight() const { return small_line_height_; }
    int textWidth(const QString& text) const;
    int textWidth(const std::string& text) const { return textWidth(QString::fromStdString(text)); }

    void setTextColour(const QColor& colour);
    void drawText(int x, int y, const QString& text);
    void drawText(int x, int y, const std::string& text) {
        drawText(x, y, QString::fromStdString(text));
    }
    // Draws the text at (x, y), narrowed just enough that it ends within
    // `max_width` pixels; the selected font is left as it was.
    void drawTextWithin(int x, int y, const std::string& text, int max_width);

    void fillRect(const QRect& rect, const QColor& colour);
    // A line of the scale: black, one pixel wide, the end point left out.
    void drawLine(int x1, int y1, int x2, int y2);
    // Copies image `id` of the artwork with its top-left corner at (x, y).
    void drawImage(int x, int y, int id);

    // Ends drawing and hands over the finished buffer.
    QImage finish();

  private:
    const CellFont& font(Font which) const;

    QSize size_;
    const PanelArtwork& artwork_;
    protocol::Reading& reading_;
    int& dial_position_;
    QImage image_;
    QPainter painter_;
    CellFont big_;
    CellFont small_;
    CellFont scale_;
    Font selected_ = Font::Small;
    qreal squeeze_ = 1.0;
    int big_line_height_ = 0;
    int small_line_height_ = 0;
};

}  // namespace md::display
