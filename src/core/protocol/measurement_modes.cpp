// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/protocol/measurement_modes.h"

#include "core/protocol/mode_decoders.h"

namespace md::protocol {

const std::array<MeasurementMode, kDisplayModeCount>& MeasurementModes() {
    static constexpr std::array<MeasurementMode, kDisplayModeCount> kModes = {{
        {DisplayMode::Basic, "Basic", 54, DecodeBasicFrame, false},
        {DisplayMode::MaxMinAvg, "MaxMinAvg", 118, DecodeMaxMinAvgFrame, true},
        {DisplayMode::Relative, "Relative", 70, DecodeRelativeFrame, false},
        {DisplayMode::Peak, "Peak", 94, DecodePeakFrame, true},
        {DisplayMode::DcAc, "DcAc", 72, DecodeDcAcFrame, false},
        {DisplayMode::AcDual, "AcDual", 68, DecodeAcDualFrame, false},
        {DisplayMode::Frequency, "Frequency", 42, DecodeFrequencyFrame, false},
    }};
    return kModes;
}

const char* DisplayModeName(DisplayMode mode) {
    return MeasurementModeOf(mode).name;
}

std::optional<DisplayMode> DisplayModeFromName(std::string_view name) {
    for (const MeasurementMode& mode : MeasurementModes()) {
        if (name == mode.name) {
            return mode.mode;
        }
    }
    return std::nullopt;
}

std::optional<int> SavedReadingKind(DisplayMode mode, const Reading& reading) {
    switch (mode) {
        case DisplayMode::Basic:
            return 1;
        case DisplayMode::MaxMinAvg:
            return 2;
        case DisplayMode::Relative:
            return 3;
        case DisplayMode::Peak:
            return reading.flag_c ? 5 : 4;
        case DisplayMode::DcAc:
            if (reading.dcac_kind == 3)
                return 6;
            if (reading.dcac_kind == 2)
                return 7;
            return std::nullopt;
        case DisplayMode::AcDual:
            return 8;
        case DisplayMode::Frequency:
            return 9;
    }
    return std::nullopt;
}

}  // namespace md::protocol
