// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// JSON of the logger download's results, shared by `decode --download-logger`
// and `logger`.

#include "core/logger/logger_events.h"

#include <nlohmann/json.hpp>

namespace md::cli {

// One recorded point with the CObData fields in their file order.
nlohmann::ordered_json PointJson(const recordings::CObData& point);
nlohmann::ordered_json PointsJson(const std::vector<recordings::CObData>& points);
// One directory entry with the LoggerListData fields.
nlohmann::ordered_json ListEntryJson(const logger::LoggerListData& entry);
nlohmann::ordered_json DirectoryJson(const std::vector<logger::LoggerListData>& entries);
// {"event":"logger_stopped","reason":..,"not_fetched":[record addresses]}.
nlohmann::ordered_json StoppedJson(const logger::LoggerStoppedEvent& event);

}  // namespace md::cli
