// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/recording_set.h"
#include "recording_events.h"

#include <gtest/gtest.h>

namespace md {
namespace {

using test::EventLog;
using test::FakeFlags;

// A downloaded logger record: `index` carries its group address.
recordings::CObData Record(std::int32_t group, double value, const std::string& time,
                           float ol_value = 6000, double aux = 2.5) {
    return recordings::CObData{value, "V", aux, group, time, "VDC", ol_value};
}

class LoggerLoad : public testing::Test {
  protected:
    LoggerLoad() { set.addObserver(log); }

    const recordings::Recording& logger() { return *set.find(*set.loggerView()); }

    FakeFlags flags;
    recordings::RecordingSet set{flags};
    EventLog log;
    std::vector<recordings::CObData> records = {Record(7, 1, "a"), Record(9, 100, "x"),
                                                Record(7, 3, "b"), Record(7, 500000, "c"),
                                                Record(7, 600000, "d")};
};

TEST_F(LoggerLoad, FirstGroupOpensTheDataLoggerRecording) {
    set.LoadPoints(records, 7);
    ASSERT_TRUE(set.loggerView());
    const recordings::Recording& r = logger();
    EXPECT_EQ(r.title, "DataLogger");
    EXPECT_FALSE(r.view.live);
    EXPECT_FALSE(r.doc.doc_live);
    ASSERT_EQ(r.doc.list0().size(), 4u);
    for (std::int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(r.doc.list0()[static_cast<std::size_t>(k)].index, k);  // renumbered
    }
    EXPECT_TRUE(set.pendingPoints().empty());
    // Only the exact overload marks stay out of the statistics; the list shows
    // everything beyond them as "OL".
    EXPECT_EQ(r.doc.included, 3);
    EXPECT_EQ(r.doc.minimum, 1);
    EXPECT_EQ(r.rows[2].value, "OL");
    EXPECT_EQ(r.rows[3].value, "OL");
    EXPECT_EQ(r.doc.doc_aux, 2.5);
    EXPECT_EQ(r.doc.first_time, "a");
    EXPECT_EQ(r.doc.last_time, "d");
    EXPECT_EQ(r.doc.count, 4);
    // The maximum (600000) is above the group's limit: the range stops there.
    EXPECT_EQ(r.doc.maximum, 6000);
    ASSERT_EQ(log.y_ranges.size(), 1u);
    EXPECT_EQ(log.y_ranges[0], (recordings::YRange{6000, 1}));
    EXPECT_EQ(log.events.back(), "activate");
    EXPECT_EQ(log.events.front(), "opened New File1");
}

TEST_F(LoggerLoad, ValuesInsideTheLimitGetAPaddedRange) {
    set.LoadPoints({Record(1, 2, "a"), Record(1, 4, "b")}, 1);
    ASSERT_EQ(log.y_ranges.size(), 1u);
    EXPECT_DOUBLE_EQ(log.y_ranges[0].max, 4.2);
    EXPECT_DOUBLE_EQ(log.y_ranges[0].min, 1.8);
}

TEST_F(LoggerLoad, ALimitBelowTheMaximumLiftsAnUntouchedMinimumToZero) {
    // 70000 is counted as maximum but never goes below the minimum marker 60000.
    set.LoadPoints({Record(1, 70000, "a", 6000)}, 1);
    EXPECT_EQ(logger().doc.maximum, 6000);
    EXPECT_EQ(logger().doc.minimum, 0);
    set.LoadPoints({Record(1, 70000, "a", 6000), Record(1, 50, "b", 6000)}, 1);
    EXPECT_EQ(logger().doc.minimum, 50);
    EXPECT_EQ(log.y_ranges.back(), (recordings::YRange{6000, 50}));
}

TEST_F(LoggerLoad, NextGroupReplacesListZeroOfTheSameRecording) {
    set.LoadPoints(records, 7);
    const recordings::RecordingId id = *set.loggerView();
    set.find(id)->doc.point_lists[1].push_back(Record(0, 1, "kept"));
    log.events.clear();
    set.LoadPoints(records, 9);
    EXPECT_EQ(set.recordings().size(), 1u);
    EXPECT_EQ(*set.loggerView(), id);
    const recordings::Recording& r = logger();
    ASSERT_EQ(r.doc.list0().size(), 1u);
    EXPECT_EQ(r.doc.list0()[0].value, 100);
    EXPECT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].id, "1");
    EXPECT_EQ(r.doc.sum, 100);
    EXPECT_EQ(r.doc.point_lists[1].size(), 1u);
    EXPECT_EQ(log.events.front(), "graph-reset");
}

TEST_F(LoggerLoad, EmptyGroupEmptiesTheLoggerRecordingWithoutAYRange) {
    set.LoadPoints(records, 7);
    log.y_ranges.clear();
    set.LoadPoints(records, 42);
    EXPECT_TRUE(logger().doc.list0().empty());
    EXPECT_TRUE(logger().rows.empty());
    EXPECT_EQ(logger().doc.maximum, -60000);
    EXPECT_TRUE(log.y_ranges.empty());
}

TEST_F(LoggerLoad, EmptyGroupWithoutLoggerRecordingOpensAnOrdinaryLiveOne) {
    set.LoadPoints(records, 42);
    ASSERT_EQ(set.recordings().size(), 1u);
    const recordings::Recording& r = *set.recordings().front();
    EXPECT_EQ(r.title, "New File1");
    EXPECT_TRUE(r.view.live);
    EXPECT_FALSE(set.loggerView());
}

TEST_F(LoggerLoad, ClosingTheLoggerRecordingForgetsIt) {
    set.LoadPoints(records, 7);
    set.close(*set.loggerView());
    EXPECT_FALSE(set.loggerView());
    set.LoadPoints(records, 9);
    EXPECT_EQ(set.recordings().size(), 1u);
    EXPECT_EQ(logger().doc.list0().size(), 1u);
}

}  // namespace
}  // namespace md
