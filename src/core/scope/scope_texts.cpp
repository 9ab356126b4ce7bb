// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope/scope_texts.h"

#include "core/base/format_text.h"

namespace md::scope {

namespace {

constexpr int kSlotButtonBase = 1052;

std::string DateTime(const char* format, int first, int second, const WaveformInfo& info) {
    return base::FormatText(format, first, second, info.year, info.hour, info.minute, info.second);
}

}  // namespace

std::string DateTimeText(const WaveformInfo& info) {
    const bool a_first = info.date_order == 0;
    return DateTime("%.2d/%.2d/%d %.2d:%.2d:%.2d", a_first ? info.date_a : info.date_b,
                    a_first ? info.date_b : info.date_a, info);
}

std::string LiveCaption(const WaveformInfo& info) {
    return "0 " + DateTimeText(info);
}

std::string SlotCaption(int slot, const WaveformInfo& info) {
    return base::FormatText("%d | ", slot) + DateTimeText(info);
}

std::string CaptureDateText(const WaveformInfo& info) {
    return DateTime("%.2d/%.2d/%d  %.2d:%.2d:%.2d", info.date_a, info.date_b, info);
}

SlotPicture SlotPictureFor(int capture_type, int slot) {
    int base = 270;
    const char* text = "No store";
    switch (static_cast<CaptureType>(capture_type)) {
        case CaptureType::Hold:
            base = 260;
            text = "HOLD";
            break;
        case CaptureType::Rec:
            base = 280;
            text = "REC";
            break;
        case CaptureType::Fft:
            base = 250;
            text = "FFT";
            break;
        case CaptureType::Single:
            base = 292;
            text = "Single";
            break;
        case CaptureType::None:
            break;
    }
    return {kSlotButtonBase + slot, base + slot, text};
}

std::string CaptureLabel(int capture_type) {
    switch (static_cast<CaptureType>(capture_type)) {
        case CaptureType::Hold:
            return "HOLD";
        case CaptureType::Rec:
            return "REC";
        case CaptureType::Fft:
            return "FFT";
        case CaptureType::Single:
            return "Single";
        case CaptureType::None:
            break;
    }
    return "";
}

std::string CaptureKindText(int capture_type) {
    const std::string label = CaptureLabel(capture_type);
    return label.empty() ? SlotPictureFor(capture_type, 0).text : label;
}

std::string StatusText(int capture_type) {
    return capture_type == static_cast<int>(CaptureType::Single) ? "SINGLE"
                                                                 : CaptureLabel(capture_type);
}

std::string ExportTriggerText(const WaveformInfo& info) {
    switch (info.trigger_edge) {
        case 1:
            return "UP";
        case 2:
            return "DOWN";
        case 3:
            return base::FormatText("Single:%.2f", info.trigger_level / 1000.0);
        default:
            return "";
    }
}

std::string PrintTriggerText(int trigger_edge) {
    switch (trigger_edge) {
        case 1:
            return "UP";
        case 2:
            return "DOWN";
        case 3:
            return "NO";
        default:
            return "";
    }
}

}  // namespace md::scope
