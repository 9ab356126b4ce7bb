// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/reading.h"

#include <string_view>

namespace md::protocol {

// The measurement frame decoders, one per display mode. Each takes exactly one
// frame as hex text (header first, trailer "a1" last), overwrites the fields of
// `reading` that its mode carries, normalises the units, and leaves every other
// field as the last frame that wrote it. A shorter text reads as zero bytes.
void DecodeBasicFrame(std::string_view frame_text, Reading& reading);
void DecodeMaxMinAvgFrame(std::string_view frame_text, Reading& reading);
void DecodeRelativeFrame(std::string_view frame_text, Reading& reading);
void DecodePeakFrame(std::string_view frame_text, Reading& reading);
void DecodeDcAcFrame(std::string_view frame_text, Reading& reading);
void DecodeAcDualFrame(std::string_view frame_text, Reading& reading);
void DecodeFrequencyFrame(std::string_view frame_text, Reading& reading);

}  // namespace md::protocol
