// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope/waveform_record.h"

#include <string>

namespace md::scope {

// "%.2d/%.2d/%d %.2d:%.2d:%.2d": date_a before date_b when date_order is 0,
// swapped otherwise.
std::string DateTimeText(const WaveformInfo& info);

// Caption box of a live capture: "0 " and the date-time text.
std::string LiveCaption(const WaveformInfo& info);

// Caption box of a memory slot: "%d | " and the date-time text.
std::string SlotCaption(int slot, const WaveformInfo& info);

// Export and printout date: date_a before date_b always, two spaces before the time.
std::string CaptureDateText(const WaveformInfo& info);

// The picture button of a memory slot: control 1052 + slot showing bitmap
// base + slot, the base chosen by capture type.
struct SlotPicture {
    int button_id = 0;
    int bitmap_id = 0;
    const char* text = "";  // what the picture says: "No store", "HOLD", ...
};
SlotPicture SlotPictureFor(int capture_type, int slot);

// The capture types' labels: "HOLD", "REC", "FFT", "Single"; empty otherwise.
std::string CaptureLabel(int capture_type);

// The graph header's kind box: the capture's label, or "No store" for a
// capture of no stored kind (a live capture), as the memory panel names it.
std::string CaptureKindText(int capture_type);

// The export and printout status: "HOLD", "REC", "FFT", "SINGLE"; empty otherwise.
std::string StatusText(int capture_type);

// Trigger text of the export: "UP", "DOWN", "Single:%.2f" of the level in units.
std::string ExportTriggerText(const WaveformInfo& info);

// Trigger text of the printouts: "UP", "DOWN", "NO".
std::string PrintTriggerText(int trigger_edge);

}  // namespace md::scope
