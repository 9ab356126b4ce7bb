// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/logger_json.h"

#include "cli/cli_common.h"
#include "core/base/json_numbers.h"

namespace md::cli {

namespace {
// Logger values are single-precision readings widened to double: they are
// written with the digits of the float (0.8, not 0.800000011920929).
nlohmann::ordered_json NumberJson(double value) {
    return nlohmann::ordered_json(base::JsonNumber(value));
}
}  // namespace

nlohmann::ordered_json PointJson(const recordings::CObData& point) {
    nlohmann::ordered_json j;
    j["value"] = NumberJson(point.value);
    j["unit"] = point.unit;
    j["aux"] = NumberJson(point.aux);
    j["index"] = point.index;
    j["time"] = point.time;
    j["function"] = point.function;
    j["ol_value"] = NumberJson(point.ol_value);
    return j;
}

nlohmann::ordered_json PointsJson(const std::vector<recordings::CObData>& points) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const recordings::CObData& point : points)
        array.push_back(PointJson(point));
    return array;
}

nlohmann::ordered_json ListEntryJson(const logger::LoggerListData& entry) {
    nlohmann::ordered_json j;
    j["function_name"] = entry.function_name;
    j["record_time"] = entry.record_time;
    j["data_points"] = entry.data_points;
    j["sample_interval"] = entry.sample_interval;
    j["record_address"] = entry.record_address;
    return j;
}

nlohmann::ordered_json DirectoryJson(const std::vector<logger::LoggerListData>& entries) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const logger::LoggerListData& entry : entries)
        array.push_back(ListEntryJson(entry));
    return array;
}

nlohmann::ordered_json StoppedJson(const logger::LoggerStoppedEvent& event) {
    const char* reason = "cancelled";
    if (event.reason == logger::LoggerStop::NoAnswer)
        reason = "no_answer";
    else if (event.reason == logger::LoggerStop::DataStopped)
        reason = "data_stopped";
    nlohmann::ordered_json addresses = nlohmann::ordered_json::array();
    for (const logger::LoggerListData& entry : event.not_fetched)
        addresses.push_back(entry.record_address);
    return {{"event", "logger_stopped"}, {"reason", reason}, {"not_fetched", addresses}};
}

}  // namespace md::cli
