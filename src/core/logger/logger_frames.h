// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The content of the meter's logger frames: directory entries ("a0aa"), group
// headers ("a0a8") and the 8-byte records of a data block ("a0a9"), each given
// as hex text (byte k is characters 2k and 2k+1).

#include "core/base/meter_clock.h"
#include "core/protocol/meter_events.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace md::logger {

// Commands of the logger exchange (the block acknowledge is the dispatcher's,
// see protocol/logger_exchange.h).
inline constexpr protocol::MeterCommand kDirectoryRequest{0xB0, 0x95, 0x00, 0xB1};
inline constexpr protocol::MeterCommand kEndCommand{0xB0, 0xA0, 0x00, 0xB1};
inline protocol::MeterCommand GroupRequest(std::int32_t record_address) {
    return {0xB0, 0x96, static_cast<std::uint8_t>(record_address), 0xB1};
}

inline constexpr std::size_t kLoggerEntryChars = 52;   // directory entry and group header
inline constexpr std::size_t kLoggerRecordChars = 16;  // one record of a data block

// One group of the meter's directory, as listed in the "Logger List" pane.
struct LoggerListData {
    std::string function_name;  // function table text of the entry's function index
    std::string record_time;    // "dd-mm-20yy, hh mm ss"
    std::int32_t data_points = 0;
    std::int32_t sample_interval = 0;  // seconds
    std::int32_t record_address = 0;

    bool operator==(const LoggerListData&) const = default;
};

// A directory entry's 52 characters as a list entry.
LoggerListData DecodeListEntry(std::string_view entry);

// The number of entries a directory entry announces (byte 3).
int DirectoryEntryCount(std::string_view entry);

// The fields of a group header that the records of its group are built from.
struct LoggerGroupHeader {
    std::string group_function;  // function table text
    int group_function_index = 0;
    std::string group_unit;  // logger unit table text
    std::string group_time;  // "dd/mm/yy hh:mm:ss", the BCD bytes as hex digits
    std::uint32_t group_aux = 0;
    std::uint32_t group_word_2 = 0;  // stored only
    std::uint32_t group_word_3 = 0;  // stored only
    int block_count = 0;
    float group_overload_limit = 0;

    bool operator==(const LoggerGroupHeader&) const = default;
};

// A group header's 52 characters.
LoggerGroupHeader DecodeGroupHeader(std::string_view header);

// Logger unit table and overload limits by function index; an index outside
// the tables gives an empty unit and the default limit 1000.
std::string_view LoggerUnit(unsigned function_index);
float LoggerOverloadLimit(unsigned function_index);

// One record of a data block: the reading and its offset from the group's
// start time in seconds.
struct LoggerRecord {
    float value = 0;
    std::int32_t offset_s = 0;
};
LoggerRecord DecodeLoggerRecord(std::string_view record);

// A record's value and unit after the scaling of its function: frequency,
// capacitance and resistance are brought to a readable unit and overloads are
// marked with +-500000; every other function keeps its value and unit.
struct ScaledValue {
    float value = 0;
    std::string unit;
};
ScaledValue ScaleLoggerValue(const LoggerGroupHeader& group, float value);

// The start time of a group's records: `group_time` read as day, month, year
// within the century, hour, minute, second (a local time, year + 2000). A day
// or month of 0, or any field out of its calendar range, gives 10 September
// 2010 10:10:10 instead and sets `substituted` (the user is told the date is
// wrong).
struct LoggerStartTime {
    base::MeterClock time;
    std::int64_t local_seconds = 0;  // `time` placed by the computer's time zone
    bool substituted = false;
};
LoggerStartTime GroupStartTime(std::string_view group_time);

// "%d/%d/%d %d:%d:%d" (day, month, year, hour, minute, second) of `start` plus
// `offset_s` seconds, counted in local time (a daylight-saving change moves
// the wall clock); empty when the computer's calendar cannot place it.
std::string RecordTimeText(const LoggerStartTime& start, std::int32_t offset_s);

}  // namespace md::logger
