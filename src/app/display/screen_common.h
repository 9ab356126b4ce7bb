// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace md::display {

class LcdScreen;

// How a screen departs from the common composition.
struct ScreenStyle {
    enum class Header { MeterClock, ElapsedClock };
    enum class UnitImage {
        WithVariant,   // entry found; the next entry's image when flag_c or flag_d is set
        EntryOnly,     // entry found, no variant
        RelativeVolt,  // as EntryOnly, but "V" shows entry 35's image placed by entry 23's width
        None,
    };
    enum class RangeAnnunciator { ByFlagB, Manual, None };

    Header header = Header::MeterClock;
    UnitImage unit_image = UnitImage::WithVariant;
    RangeAnnunciator range = RangeAnnunciator::ByFlagB;
    int mode_annunciator = 0;           // image id at the mode annunciator slot; 0 for none
    int hold_offset = 0;                // the Hold image sits at w/2 + hold_offset
    const char* main_suffix = nullptr;  // drawn in the big font after the main text ("%")
};

// The part every screen shares, in drawing order: main text centred in the big
// font, header clock and date on their dark strips, unit image, Hold, range and
// mode annunciators. Leaves the small font selected and the text colour black,
// ready for the screen's own lower area.
void ComposeCommon(LcdScreen& screen, const std::string& main_text, const std::string& unit,
                   const ScreenStyle& style);

// Row k of a screen's lower area: text whose top is at h/2 + k * Hs.
int RowY(const LcdScreen& screen, int row);

}  // namespace md::display
