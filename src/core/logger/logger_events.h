// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the logger download reports: its payloads and the observer that
// receives them. Commands, messages and the progress bars come through the
// engine's EngineObserver, in the same order as these.

#include "core/logger/logger_frames.h"
#include "core/recordings/ob_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace md::logger {

// The meter's group directory, in directory order.
struct LoggerDirectoryEvent {
    std::vector<LoggerListData> entries;
};

// One group of a download is complete.
struct LoggerGroupEvent {
    std::int32_t record_address = 0;
    std::vector<recordings::CObData> points;  // each with `index` = record_address
    // The "Logger List" row: function, record time, data points, sample
    // interval, record address.
    std::array<std::string, 5> row;
};

// Why a download ended before its last group.
enum class LoggerStop {
    Cancelled,    // the user cancelled it
    NoAnswer,     // a group request went unanswered after every retry
    DataStopped,  // the meter fell silent during the transfer (link watchdog)
};

// A download ended before its last group: the end command went to the meter
// (when data was arriving), the groups already fetched stay as they were.
struct LoggerStoppedEvent {
    LoggerStop reason = LoggerStop::Cancelled;
    bool directory_received = false;
    // The directory entries not fetched, in the order they would have been requested.
    std::vector<LoggerListData> not_fetched;
};

// The message of a group whose start date has day or month 0; its box has the
// caption "error".
inline constexpr const char* kDateTimeWrongMessage =
    "The datatime is wrong, Please check and change!";

// A group that the meter sent without a download: its points (`index` 0) go
// into the logger view (LoadPoints with selector 0).
struct LoggerTransferEvent {
    std::vector<recordings::CObData> points;
};

// Receives the download's own events, each a copy a receiver may queue. A
// logger message (kDateTimeWrongMessage) comes through EngineObserver::onMessage.
class LoggerObserver {
  public:
    virtual ~LoggerObserver() = default;
    // The download command was accepted: empty the "Logger List" pane.
    virtual void onLoggerStarted() {}
    // The meter's group directory (no entries: the download is over).
    virtual void onLoggerDirectory(const LoggerDirectoryEvent& /*event*/) {}
    // One group of the download is complete: its points and its row.
    virtual void onLoggerGroup(const LoggerGroupEvent& /*event*/) {}
    // The download is over (end command sent): close the progress dialog and
    // show the "Logger List" page.
    virtual void onLoggerDone() {}
    // A group sent without a download is complete: close the progress dialog
    // and load its points into the logger view.
    virtual void onLoggerTransfer(const LoggerTransferEvent& /*event*/) {}
    // The download ended early: cancelled, a group request unanswered after
    // every retry of this download, or the meter silent during the transfer.
    virtual void onLoggerStopped(const LoggerStoppedEvent& /*event*/) {}
};

}  // namespace md::logger
