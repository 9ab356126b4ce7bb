#pragma once

// What the logger download reports through EngineObserver (the declarations
// there name these types; receivers that use them include this header).

#include "logger/logger_frames.h"
#include "recordings/ob_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace md {

// The meter's group directory, in directory order.
struct LoggerDirectoryEvent {
    std::vector<LoggerListData> entries;
};

// One group of a download is complete.
struct LoggerGroupEvent {
    std::int32_t record_address = 0;
    std::vector<CObData> points;  // each with `index` = record_address
    // The "Logger List" row: function, record time, data points, sample
    // interval, record address.
    std::array<std::string, 5> row;
};

// A group that the meter sent without a download: its points (`index` 0) go
// into the logger view (LoadPoints with selector 0).
struct LoggerTransferEvent {
    std::vector<CObData> points;
};

}  // namespace md
