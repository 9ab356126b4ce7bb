// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/saved_reading.h"

#include "core/base/format_text.h"
#include "core/recordings/ob_data.h"
#include "core/recordings/view_texts.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <string_view>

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

// The decimal fields of `text` as scanf reads "%d<s>%d<s>..." with the
// separators `separators` (a space matching any white space, as in a scanf
// format): each field may follow white space; reading stops at the first
// field or separator that is not there. Returns the fields read.
std::vector<int> ScanFields(std::string_view text, std::string_view separators) {
    std::vector<int> fields;
    std::size_t at = 0;
    const auto skip_space = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        }
    };
    for (std::size_t k = 0; k <= separators.size(); ++k) {
        if (k > 0) {
            const char separator = separators[k - 1];
            if (separator == ' ') {
                skip_space();
            } else if (at < text.size() && text[at] == separator) {
                ++at;
            } else {
                break;
            }
        }
        skip_space();
        if (at < text.size() && text[at] == '+') {
            ++at;
        }
        int value = 0;
        const auto [end, error] =
            std::from_chars(text.data() + at, text.data() + text.size(), value);
        if (error != std::errc()) {
            break;
        }
        fields.push_back(value);
        at = static_cast<std::size_t>(end - text.data());
    }
    return fields;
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
    // The duration's fields that are there; the rest count as 0.
    std::vector<int> duration = ScanFields(reading.sub3_time, "::");
    duration.resize(3, 0);
    const int hours = duration[0], minutes = duration[1], seconds = duration[2];
    const std::vector<int> start = ScanFields(reading.peak_date_text, "// ::");
    if (start.size() != 6) {
        return fallback;
    }
    const int day = start[0], month = start[1], year = start[2], hour = start[3], minute = start[4],
              second = start[5];
    for (int field : {day, month, year, hour, minute, second, hours, minutes, seconds}) {
        if (field < 0 || field > 9999) {
            return fallback;  // not a clock the meter can have
        }
    }
    using namespace std::chrono;
    // Fields out of their ranges carry over into the next larger unit, as a
    // calendar normalisation does (month 13 is January of the next year).
    const std::int64_t month0 = month - 1;
    const std::int64_t year_carry = month0 >= 0 ? month0 / 12 : (month0 - 11) / 12;
    const auto first_of_month =
        sys_days{std::chrono::year{static_cast<int>(2000 + year + year_carry)} /
                 static_cast<unsigned>(month0 - year_carry * 12 + 1) / 1};
    const std::int64_t total = static_cast<std::int64_t>(day - 1) * 86400 +
                               static_cast<std::int64_t>(hour) * 3600 + minute * 60LL + second +
                               hours * 3600LL + minutes * 60LL + seconds;
    const sys_seconds moment = sys_seconds{first_of_month} + std::chrono::seconds{total};
    const sys_days date = floor<days>(moment);
    const year_month_day ymd{date};
    const hh_mm_ss clock{moment - date};
    return base::FormatText(
        "%.2d/%.2d/%.2d %.2d:%.2d:%.2d", static_cast<int>(ymd.year()),
        static_cast<int>(static_cast<unsigned>(ymd.month())),
        static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(clock.hours().count()),
        static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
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
