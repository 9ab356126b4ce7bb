// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/lcd_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace md::display {

namespace {

std::string Printf(const char* format, auto... args) {
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof buffer)
        return std::string(buffer, n);
    // Only huge floats get here ("%.9f" of 3e38 has 48 digits); print them in full.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    if (value == 0)
        value = 0;  // minus zero prints as "0.00", never "-0.00"
    return Printf("%.*f", std::clamp(decimals, 0, 9), value);
}

std::string MainReadingText(float value, float ol_value, int decimals) {
    if (value > ol_value)
        return "OL";
    if (value < -ol_value)
        return "-OL";
    return FormatFixed(value, decimals);
}

std::string HeaderTimeText(int hour, int minute, bool clock_24h) {
    if (clock_24h)
        return Printf("%.2d:%.2d", hour, minute);
    if (hour <= 12)
        return Printf("%.2d:%.2dAM", hour, minute);
    return Printf("%.2d:%.2dPM", hour - 12, minute);
}

std::string HeaderDateText(int year, int month, int day, bool date_order) {
    if (date_order)
        return Printf("%.2d/%.2d/%.2d", month, day, year);
    return Printf("%.2d/%.2d/%.2d", day, month, year);
}

std::string StartText(int year, int month, int day, int hour, int minute, int second,
                      bool clock_24h, bool date_order) {
    const std::string date = HeaderDateText(year, month, day, date_order);
    if (clock_24h)
        return Printf("%s %.2d:%.2d:%.2d", date.c_str(), hour, minute, second);
    if (hour <= 12)
        return Printf("%s %.2d:%.2d:%.2d AM", date.c_str(), hour, minute, second);
    return Printf("%s %.2d:%.2d:%.2d PM", date.c_str(), hour - 12, minute, second);
}

std::string FrequencyText(float value) {
    if (value > 100)
        return Printf("%.2f", static_cast<double>(value));
    if (value > 10)
        return Printf("%.3f", static_cast<double>(value));
    return Printf("%.4f", static_cast<double>(value));
}

std::string CrestFactorText(float peak_max, float peak_min, float value) {
    if (value == 0)
        return "1.3";
    const float factor = (peak_max - peak_min) / (2 * value);
    if (!(factor > 1 && factor < 5))
        return "1.3";
    return Printf("%.1f", static_cast<double>(factor - 0.05f));
}

std::string PulseWidthText(float duty, float value, const std::string& unit) {
    if (value == 0)
        return "OL";
    float milliseconds = 0;
    if (unit == "HZ") {
        milliseconds = duty * 10 / value;
    } else if (unit == "KHZ") {
        milliseconds = duty / (value * 100);
    } else if (unit == "MHZ") {
        milliseconds = duty / (value * 100000);
    } else {
        return {};
    }
    return Printf("%.2f", static_cast<double>(milliseconds));
}

std::string RelativePercentText(float rel_value, float rel_reference) {
    if (rel_reference == 0)
        return "0.0";
    return Printf("%.1f", static_cast<double>(rel_value * 100 / std::fabs(rel_reference)));
}

std::string DropLastTwoCharacters(const std::string& unit) {
    std::size_t end = unit.size();
    for (int dropped = 0; dropped < 2 && end > 0; ++dropped) {
        do {
            --end;  // step back over UTF-8 continuation bytes to the lead byte
        } while (end > 0 && (static_cast<unsigned char>(unit[end]) & 0xC0) == 0x80);
    }
    return unit.substr(0, end);
}

}  // namespace md::display
