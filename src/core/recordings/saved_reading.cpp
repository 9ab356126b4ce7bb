// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/saved_reading.h"

#include "core/base/format_text.h"
#include "core/base/meter_clock.h"
#include "core/recordings/ob_data.h"
#include "core/recordings/view_texts.h"

#include <optional>

namespace md::recordings {
namespace {

void MarkOverloads(protocol::Reading& r) {
    const float mark = static_cast<float>(kOverloadMark);
    for (float* field : {&r.value, &r.second_value, &r.dcac_first, &r.sub1_value, &r.sub2_value,
                         &r.rel_reference, &r.rel_value, &r.sub3_value}) {
        if (*field > r.ol_value) {
            *field = mark;
        }
    }
}

}  // namespace

double CrestFactor(const protocol::Reading& reading) {
    constexpr double kDefault = 1.3;
    if (reading.value == 0) {
        return kDefault;
    }
    const double c = (static_cast<double>(reading.sub1_value) - reading.sub2_value) /
                     (static_cast<double>(reading.value) * 2);
    return (c > 1 && c < 5) ? c : kDefault;
}

std::string SavedStatisticsTime(const protocol::Reading& reading, const std::string& fallback) {
    if (!reading.peak_date) {
        return fallback;
    }
    const std::optional<base::MeterClock> end = base::AddSeconds(
        *reading.peak_date, protocol::ElapsedSeconds(reading), base::ClockKind::Civil);
    if (!end) {
        return fallback;
    }
    return base::FormatText("%.2d/%.2d/%.2d %.2d:%.2d:%.2d", end->year, end->month, end->day,
                            end->hour, end->minute, end->second);
}

std::vector<SavedPoint> SavedReadingPoints(int kind, const std::string& time_text,
                                           protocol::Reading& current) {
    MarkOverloads(current);
    const protocol::Reading& r = current;
    const std::string& t = time_text;
    auto main = [&](const std::string& unit, const std::string& time, float value) {
        return SavedPoint{0, unit, time, r.function, value};
    };
    auto sub = [](const std::string& unit, const std::string& time, const std::string& function,
                  double value) {
        return SavedPoint{1, unit, time, function, value};
    };
    switch (kind) {
        case 1:
        case 7:
        case 9:
            return {main(r.unit, t, r.value)};
        case 2: {
            const std::string tc = SavedStatisticsTime(r, t);
            return {main(r.unit, tc, r.value), sub(r.sub1_unit, r.sub1_time, "Max", r.sub1_value),
                    sub(r.sub2_unit, r.sub2_time, "Min", r.sub2_value),
                    sub(r.unit, r.sub3_time, "Average", r.sub3_value)};
        }
        case 3:
            return {main(r.unit, t, r.value), sub(r.unit, t, "Ref", r.rel_reference),
                    sub(r.unit, t, "Rel", r.rel_value)};
        case 4: {
            const std::string tc = SavedStatisticsTime(r, t);
            return {main(r.unit, tc, r.value),
                    sub(r.sub1_unit, r.sub1_time, "PeakMax", r.sub1_value),
                    sub(r.sub2_unit, r.sub2_time, "PeakMin", r.sub2_value),
                    sub(r.unit, r.sub3_time, "PeakAverage", r.sub3_value)};
        }
        case 5: {
            const std::string tc = SavedStatisticsTime(r, t);
            return {main(r.unit, tc, r.value),
                    sub("Crest Factor", tc, "Crest Factor", CrestFactor(r))};
        }
        case 6:
            return {main(r.dcac_first_unit, t, r.dcac_first),
                    sub(r.dcac_second_unit, t, r.function, r.dcac_second)};
        case 8:
            return {main(r.unit, t, r.value), sub(r.second_unit, t, r.function, r.second_value)};
        default:
            return {};
    }
}

}  // namespace md::recordings
