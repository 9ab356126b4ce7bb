// SPDX-License-Identifier: GPL-3.0-or-later
// One picture of the whole panel per display mode, compared with the checked-in
// golden picture, so that any change of look shows up as a failing test and a
// visible diff. MD_UPDATE_GOLDEN=1 writes new golden pictures instead.
#include "screen_fixtures.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <ostream>

namespace md::test {
namespace {

struct GoldenCase {
    protocol::DisplayMode mode;
    const char* name;
    int dial_position;  // the selector position the sample reading's unit gives
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

class GoldenScreens : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScreens, PanelMatchesGoldenPicture) {
    const GoldenCase c = GetParam();
    display::CLeftDlg panel;
    panel.applyReading(EventFor(c.mode, SampleReading(c.mode), c.dial_position));
    ExpectMatchesGolden(panel.composePanel(1.0), QStringLiteral(MD_GOLDEN_DIR),
                        QStringLiteral(MD_SCREENS_DIR),
                        QStringLiteral("display_%1").arg(QLatin1String(c.name)));
}

INSTANTIATE_TEST_SUITE_P(
    EveryDisplayMode, GoldenScreens,
    ::testing::Values(GoldenCase{protocol::DisplayMode::Basic, "basic", 6},
                      GoldenCase{protocol::DisplayMode::MaxMinAvg, "max_min_avg", 6},
                      GoldenCase{protocol::DisplayMode::Relative, "relative", 6},
                      GoldenCase{protocol::DisplayMode::Peak, "peak", 5},
                      GoldenCase{protocol::DisplayMode::DcAc, "dc_ac", 5},
                      GoldenCase{protocol::DisplayMode::AcDual, "ac_dual", 5},
                      GoldenCase{protocol::DisplayMode::Frequency, "frequency", 10}),
    [](const ::testing::TestParamInfo<GoldenCase>& param_info) {
        return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace md::test
