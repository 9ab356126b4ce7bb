// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/reading.h"

#include <string>
#include <vector>

namespace md::recordings {

// One point that a saved-reading frame produces: list 0 for the main reading,
// list 1 for its secondary values.
struct SavedPoint {
    int list = 0;
    std::string unit;
    std::string time;
    std::string function;
    double value = 0;

    bool operator==(const SavedPoint&) const = default;
};

// Crest factor of a saved Peak reading: (peak max - peak min) / (2 x value),
// replaced by 1.3 when the value is 0 or the factor is not strictly inside 1..5.
double CrestFactor(const protocol::Reading& reading);

// The time text of a MaxMinAvg or Peak saved reading: `peak_date` (the last
// Peak frame's date, its hour as written) plus the third time stamp's
// duration, written as "YYYY/MM/DD hh:mm:ss". Calendar arithmetic without time
// zones. Without a peak date, `fallback` (the decoder's own time text).
std::string SavedStatisticsTime(const protocol::Reading& reading, const std::string& fallback);

// Marks the overloaded values of `current` (each above `ol_value` becomes
// 500000) and returns the points of one saved reading of record `kind` (1..9),
// list 0 first. An unknown kind produces no points.
std::vector<SavedPoint> SavedReadingPoints(int kind, const std::string& time_text,
                                           protocol::Reading& current);

}  // namespace md::recordings
