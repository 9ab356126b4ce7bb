// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope/waveform_record.h"

#include <nlohmann/json.hpp>

#include <string>

namespace md::cli {

// Every field of a WaveformRecord and its WaveformInfo under its own name, in
// declaration order. Infinite or NaN values (a period of 0 samples gives an
// infinite frequency) are written as the C library prints them, as text.
nlohmann::ordered_json WaveformRecordJson(const scope::WaveformRecord& record);

// Decodes the waveform frames the engine hands over into its own store, as the
// main window does, and prints {"event":"waveform","slot":S,"caption":...,
// "record":{...}} for each, or the message event of a frame whose slot number
// is wrong.
class WaveformEventWriter {
  public:
    void onFrame(const std::string& frame_text);

  private:
    scope::WaveformStore store_;
};

}  // namespace md::cli
