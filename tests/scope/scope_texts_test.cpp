// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/scope_texts.h"

#include <gtest/gtest.h>

#include <ostream>

namespace md::scope {
namespace {

WaveformInfo July14(int date_order) {
    WaveformInfo info;
    info.year = 2020;
    info.date_a = 7;
    info.date_b = 14;
    info.hour = 9;
    info.minute = 3;
    info.second = 5;
    info.date_order = date_order;
    return info;
}

TEST(ScopeTexts, CaptionsFollowTheDateOrder) {
    EXPECT_EQ(DateTimeText(July14(0)), "07/14/2020 09:03:05");
    EXPECT_EQ(DateTimeText(July14(1)), "14/07/2020 09:03:05");
    EXPECT_EQ(LiveCaption(July14(1)), "0 14/07/2020 09:03:05");
    EXPECT_EQ(SlotCaption(10, July14(0)), "10 | 07/14/2020 09:03:05");
    // The export's date keeps A before B whatever the order says.
    EXPECT_EQ(CaptureDateText(July14(1)), "07/14/2020  09:03:05");
}

struct PictureCase {
    int capture_type, slot, button, bitmap;
    const char* text;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << "type " << c.capture_type << ", slot " << c.slot;
}

class SlotPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SlotPictures, BasePlusSlot) {
    const PictureCase& c = GetParam();
    const SlotPicture picture = SlotPictureFor(c.capture_type, c.slot);
    EXPECT_EQ(picture.button_id, c.button);
    EXPECT_EQ(picture.bitmap_id, c.bitmap);
    EXPECT_STREQ(picture.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(ByCaptureType, SlotPictures,
                         ::testing::Values(PictureCase{2, 7, 1059, 287, "REC"},
                                           PictureCase{0, 1, 1053, 271, "No store"},
                                           PictureCase{9, 10, 1062, 280, "No store"},
                                           PictureCase{1, 10, 1062, 270, "HOLD"},
                                           PictureCase{3, 1, 1053, 251, "FFT"},
                                           PictureCase{4, 10, 1062, 302, "Single"}));

TEST(ScopeTexts, StatusAndTriggerTexts) {
    EXPECT_EQ(StatusText(0), "");
    EXPECT_EQ(StatusText(4), "SINGLE");
    EXPECT_EQ(CaptureLabel(4), "Single");
    EXPECT_EQ(StatusText(2), "REC");

    WaveformInfo info;
    info.trigger_edge = 3;
    info.trigger_level = 1500;
    EXPECT_EQ(ExportTriggerText(info), "Single:1.50");
    info.trigger_level = -250;
    EXPECT_EQ(ExportTriggerText(info), "Single:-0.25");
    info.trigger_edge = 2;
    EXPECT_EQ(ExportTriggerText(info), "DOWN");
    info.trigger_edge = 7;
    EXPECT_EQ(ExportTriggerText(info), "");
    EXPECT_EQ(PrintTriggerText(3), "NO");
    EXPECT_EQ(PrintTriggerText(1), "UP");
    EXPECT_EQ(PrintTriggerText(0), "");
}

}  // namespace
}  // namespace md::scope
