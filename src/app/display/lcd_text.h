// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace md::display {

// Texts the LCD screens print, built exactly as the meter's own screen shows them.

// `value` with `decimals` digits after the point ("%.<decimals>f"); an exact zero
// prints as positive zero. Decimals are clamped to 0..9 so that a corrupt decimals
// byte cannot build a malformed format.
std::string FormatFixed(double value, int decimals);

// The main reading: "OL" above `ol_value`, "-OL" below its negative, otherwise the
// number. Both comparisons are strict, so a value equal to the limit prints as a number.
std::string MainReadingText(float value, float ol_value, int decimals);

// Header clock: "HH:MM" on a 24-hour meter, otherwise "HH:MMAM" for hours up to 12
// and "HH:MMPM" with the hour minus 12 above.
std::string HeaderTimeText(int hour, int minute, bool clock_24h);

// Header date "MM/DD/YY" when `date_order` is set, "DD/MM/YY" otherwise.
std::string HeaderDateText(int year, int month, int day, bool date_order);

// Start line of the MaxMinAvg and Peak screens: the header date followed by
// " HH:MM:SS", with " AM" / " PM" (hour minus 12) on a 12-hour meter.
std::string StartText(int year, int month, int day, int hour, int minute, int second,
                      bool clock_24h, bool date_order);

// Main reading of the Frequency screen: two decimals above 100, three above 10,
// four otherwise.
std::string FrequencyText(float value);

// Crest factor of the Peak screen: (max - min) / (2 * value), truncated to one
// decimal; "1.3" when the value is 0 or the factor is not strictly between 1 and 5.
std::string CrestFactorText(float peak_max, float peak_min, float value);

// Pulse width in milliseconds for the Frequency screen ("OL" at 0 Hz); empty for
// a unit other than "HZ", "KHZ" and "MHZ".
std::string PulseWidthText(float duty, float value, const std::string& unit);

// Relative screen in percent: rel_value * 100 / |rel_reference|, "0.0" for a zero
// reference.
std::string RelativePercentText(float rel_value, float rel_reference);

// `unit` without its last two characters (code points, not bytes).
std::string DropLastTwoCharacters(const std::string& unit);

}  // namespace md::display
