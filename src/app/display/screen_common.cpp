// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/screen_common.h"

#include "app/display/elapsed_clock.h"
#include "app/display/lcd_screen.h"
#include "app/display/panel_artwork.h"
#include "app/display/panel_geometry.h"
#include "app/display/unit_artwork.h"

namespace md::display {

namespace {

// Entries of the unit artwork table the Relative screen treats specially.
constexpr int kVoltEntry = 23;
constexpr int kRelativeVoltEntry = 35;

void DrawMainText(LcdScreen& screen, const std::string& text, const char* suffix) {
    screen.selectFont(LcdScreen::Font::Big);
    const int hb = screen.lineHeight();
    const int width = screen.textWidth(text);
    const int y = screen.height() / 2 - hb;
    screen.drawText(screen.width() / 2 - width / 2, y, text);
    if (suffix != nullptr) {
        screen.drawText(screen.width() / 2 + width / 2 + 10, y, QString::fromUtf8(suffix));
    }
}

void DrawHeader(LcdScreen& screen, const HeaderTexts& header) {
    const int hs = screen.lineHeight();
    screen.setTextColour(kHeaderTextColour);

    const int time_width = screen.textWidth(header.time);
    screen.fillRect(QRect(10, 0, time_width, hs), kStripColour);
    screen.drawText(10, 0, header.time);

    const int date_width = screen.textWidth(header.date);
    const int date_x = screen.width() - date_width - 10;
    screen.fillRect(QRect(date_x, 0, date_width, hs), kStripColour);
    screen.drawText(date_x, 0, header.date);
}

void DrawUnitImage(LcdScreen& screen, const std::string& unit, ScreenStyle::UnitImage rule) {
    if (rule == ScreenStyle::UnitImage::None)
        return;
    const std::optional<int> found = FindUnitArtEntry(unit);
    if (!found)
        return;
    const auto table = UnitArtTable();
    const int entry = *found;
    int shown = entry;
    if (rule == ScreenStyle::UnitImage::WithVariant) {
        const protocol::Reading& r = screen.reading();
        // The last entry has no successor; it stands for itself.
        if ((r.flag_c || r.flag_d) && entry + 1 < static_cast<int>(table.size()))
            shown = entry + 1;
    } else if (rule == ScreenStyle::UnitImage::RelativeVolt && entry == kVoltEntry) {
        shown = kRelativeVoltEntry;
    }
    // Placed by the width of the entry found, whichever image is shown.
    const int width = screen.artwork().size(table[entry].image_id).width();
    screen.drawImage(screen.width() - width - 5, screen.smallLineHeight() + 3,
                     table[shown].image_id);
}

void DrawAnnunciators(LcdScreen& screen, const ScreenStyle& style) {
    const protocol::Reading& r = screen.reading();
    const int slot_y = screen.smallLineHeight() + 3;
    if (r.flag_a)
        screen.drawImage(screen.width() / 2 + style.hold_offset, slot_y, art::kHold);
    switch (style.range) {
        case ScreenStyle::RangeAnnunciator::ByFlagB:
            screen.drawImage(5, slot_y, r.flag_b ? art::kAutoRange : art::kManualRange);
            break;
        case ScreenStyle::RangeAnnunciator::Manual:
            screen.drawImage(5, slot_y, art::kManualRange);
            break;
        case ScreenStyle::RangeAnnunciator::None:
            break;
    }
    if (style.mode_annunciator != 0) {
        // The mode slot is placed by the width of the Min Max image, whichever mode shows.
        const int min_max_width = screen.artwork().size(art::kMinMax).width();
        screen.drawImage(screen.width() / 2 - min_max_width + 20, slot_y, style.mode_annunciator);
    }
}

}  // namespace

void ComposeCommon(LcdScreen& screen, const std::string& main_text, const std::string& unit,
                   const ScreenStyle& style) {
    screen.setTextColour(kLcdTextColour);
    DrawMainText(screen, main_text, style.main_suffix);

    screen.selectFont(LcdScreen::Font::Small);
    const HeaderTexts header = style.header == ScreenStyle::Header::ElapsedClock
                                   ? ElapsedHeader(screen.reading())
                                   : ReadingHeader(screen.reading());
    DrawHeader(screen, header);
    DrawUnitImage(screen, unit, style.unit_image);
    DrawAnnunciators(screen, style);
    screen.setTextColour(kLcdTextColour);
}

int RowY(const LcdScreen& screen, int row) {
    return screen.height() / 2 + row * screen.smallLineHeight();
}

}  // namespace md::display
