// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logger/logger_frames.h"
#include "core/base/hex_text.h"
#include "logger_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace md::test {
namespace {

std::string Hex(const Bytes& bytes) {
    return base::ToHex(bytes.data(), bytes.size());
}

TEST(LoggerFrames, DirectoryEntryBecomesListEntry) {
    const Bytes entry =
        DirectoryEntry(7, 3, 4, Clock{0x20, 0x07, 0x14, 0x09, 0x30, 0x05}, 60, 1234);
    const logger::LoggerListData data = logger::DecodeListEntry(Hex(entry));
    EXPECT_EQ(data.function_name, "RES");
    EXPECT_EQ(data.record_time, "14-07-2020, 09 30 05");
    EXPECT_EQ(data.sample_interval, 60);
    EXPECT_EQ(data.data_points, 1234);
    EXPECT_EQ(data.record_address, 7);
    EXPECT_EQ(logger::DirectoryEntryCount(Hex(entry)), 3);
}

TEST(LoggerFrames, GroupHeaderFields) {
    const logger::LoggerGroupHeader group = logger::DecodeGroupHeader(
        Hex(GroupHeader(4, 3, Clock{0x21, 0x12, 0x31, 0x23, 0x59, 0x58}, 5)));
    EXPECT_EQ(group.group_function, "RES");
    EXPECT_EQ(group.group_function_index, 4);
    EXPECT_EQ(group.group_unit, "Ω");
    EXPECT_EQ(group.group_time, "31/12/21 23:59:58");
    EXPECT_EQ(group.group_aux, 5u);
    EXPECT_EQ(group.group_word_2, 7u);
    EXPECT_EQ(group.group_word_3, 9u);
    EXPECT_EQ(group.block_count, 3);
    EXPECT_EQ(group.group_overload_limit, 49990000.0f);
}

TEST(LoggerFrames, FunctionOutsideTheTablesHasNoUnitAndTheDefaultLimit) {
    const logger::LoggerGroupHeader group = logger::DecodeGroupHeader(Hex(GroupHeader(40, 1)));
    EXPECT_EQ(group.group_function, "");
    EXPECT_EQ(group.group_unit, "");
    EXPECT_EQ(group.group_overload_limit, 1000.0f);
}

struct ScalingCase {
    std::uint8_t function;
    float value;
    float expected;
    const char* unit;
};

class LoggerScaling : public ::testing::TestWithParam<ScalingCase> {};

TEST_P(LoggerScaling, ValueAndUnit) {
    const ScalingCase c = GetParam();
    const logger::LoggerGroupHeader group =
        logger::DecodeGroupHeader(Hex(GroupHeader(c.function, 1)));
    const logger::ScaledValue scaled = logger::ScaleLoggerValue(group, c.value);
    EXPECT_EQ(scaled.value, c.expected);
    EXPECT_EQ(scaled.unit, c.unit);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, LoggerScaling,
    ::testing::Values(
        // resistance, limit 49 990 000
        ScalingCase{4, 499.0f, 499.0f, "Ω"}, ScalingCase{4, 800.0f, 0.8f, "KΩ"},
        ScalingCase{4, 2500000.0f, 2.5f, "MΩ"}, ScalingCase{4, 49990000.0f, 500000.0f, "MΩ"},
        ScalingCase{4, -49990000.0f, -500000.0f, "MΩ"}, ScalingCase{4, -3.0f, -3.0f, "Ω"},
        // capacitance, limit 10 000 000
        ScalingCase{5, 120.0f, 120.0f, "nF"}, ScalingCase{5, 4700.0f, 4.7f, "uF"},
        ScalingCase{5, 9999999.0f, 9.999999f, "mF"}, ScalingCase{5, 10000000.0f, 500000.0f, "mF"},
        // frequency, limit 1000: no negative overload
        ScalingCase{16, 600.0f, 0.6f, "KHZ"}, ScalingCase{16, 600000.0f, 500000.0f, "MHZ"},
        ScalingCase{31, 50.0f, 50.0f, "HZ"}, ScalingCase{16, -5000.0f, -5000.0f, "HZ"},
        // every other function keeps value and logger unit, overload or not
        ScalingCase{2, 1234.5f, 1234.5f, "VDC"}, ScalingCase{0, 98.6f, 98.6f, "℉"},
        ScalingCase{6, 21.5f, 21.5f, "℃"}));

TEST(LoggerFrames, RecordValueAndSignedOffset) {
    const Bytes block = DataBlock(1, {{-1.25f, -7}});
    const std::string records = Hex(block).substr(10);  // head removed
    const logger::LoggerRecord record = logger::DecodeLoggerRecord(records.substr(0, 16));
    EXPECT_EQ(record.value, -1.25f);
    EXPECT_EQ(record.offset_s, -7);
}

struct StartCase {
    const char* tz;
    const char* group_time;
    std::int32_t offset_s;
    const char* text;
    bool substituted;
};

class LoggerStartTimes : public LoggerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LoggerStartTimes, RecordTimeText) {
    const StartCase c = GetParam();
    useTimeZone(c.tz);
    const logger::LoggerStartTime start = logger::GroupStartTime(c.group_time);
    EXPECT_EQ(start.substituted, c.substituted);
    EXPECT_EQ(logger::RecordTimeText(start, c.offset_s), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LoggerStartTimes,
    ::testing::Values(StartCase{"UTC0", "14/07/20 09:30:05", 3600, "14/7/2020 10:30:5", false},
                      StartCase{"UTC0", "31/12/21 23:59:58", 3, "1/1/2022 0:0:1", false},
                      StartCase{"UTC0", "01/03/20 00:00:10", -20, "29/2/2020 23:59:50", false},
                      // a year byte of 0 alone is the year 2000
                      StartCase{"UTC0", "05/06/00 01:02:03", 0, "5/6/2000 1:2:3", false},
                      // offsets are added in local time: one hour past 01:30 on the night the
                      // clocks go forward is 03:30
                      StartCase{"CET-1CEST,M3.5.0,M10.5.0/3", "28/03/21 01:30:00", 3600,
                                "28/3/2021 3:30:0", false},
                      // a zero day or month, or a field out of range: 10 September 2010 10:10:10
                      StartCase{"UTC0", "00/00/20 09:30:05", 5, "10/9/2010 10:10:15", true},
                      StartCase{"UTC0", "14/00/20 09:30:05", 0, "10/9/2010 10:10:10", true},
                      StartCase{"UTC0", "00/07/20 09:30:05", 0, "10/9/2010 10:10:10", true},
                      StartCase{"UTC0", "14/13/20 09:30:05", 0, "10/9/2010 10:10:10", true},
                      StartCase{"UTC0", "14/07/20 25:30:05", 0, "10/9/2010 10:10:10", true}));

}  // namespace
}  // namespace md::test
