// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/saved_reading.h"
#include "core/base/meter_clock.h"
#include "core/recordings/recording_set.h"
#include "recording_events.h"

#include <gtest/gtest.h>

namespace md {
namespace {

using test::EventLog;
using test::FakeFlags;

protocol::Reading Saved() {
    protocol::Reading r;
    r.function = "VDC";
    r.unit = "V";
    r.value = 1.5f;
    r.ol_value = 600;
    r.sub1_value = 2, r.sub1_unit = "V1", r.sub1_time = "01:02:03";
    r.sub2_value = 1, r.sub2_unit = "V2", r.sub2_time = "04:05:06";
    r.sub3_value = 1.5f, r.sub3_time = "00:00:15", r.sub3_second = 15;
    r.peak_date_text = "31/12/25 11:59:50 pm";
    r.peak_date = base::MeterClock{2025, 12, 31, 11, 59, 50};
    r.rel_reference = 10, r.rel_value = -8.5f;
    r.dcac_first = 3, r.dcac_second = 4, r.dcac_second_unit = "VAC";
    r.second_value = 5, r.second_unit = "Hz";
    return r;
}

class SavedReadings : public testing::Test {
  protected:
    SavedReadings() { set.addObserver(log); }

    const recordings::Recording& Statistics() {
        for (const auto& r : set.recordings()) {
            if (r->view.statistics_view) {
                return *r;
            }
        }
        throw std::logic_error("no statistics recording");
    }

    FakeFlags flags;
    recordings::RecordingSet set{flags};
    EventLog log;
};

TEST_F(SavedReadings, FirstSavedReadingOpensTheStatisticsRecordingAndStopsLiveRecording) {
    set.start();
    protocol::Reading r = Saved();
    set.StoreSavedReading(1, "T", r);
    ASSERT_EQ(set.recordings().size(), 2u);
    EXPECT_FALSE(set.recordings()[0]->view.live);
    EXPECT_FALSE(flags.recording_);
    const recordings::Recording& s = Statistics();
    EXPECT_FALSE(s.view.live);
    ASSERT_EQ(s.doc.list0().size(), 1u);
    EXPECT_EQ(s.doc.list0()[0], (recordings::CObData{1.5, "V", 1.0, 0, "T", "VDC", 600}));
    EXPECT_EQ(s.rows.size(), 1u);
    EXPECT_TRUE(s.summary.empty());  // its summary is not rewritten while points arrive
    EXPECT_EQ(s.doc.count, 1);

    // Later saved readings go to the same recording.
    set.StoreSavedReading(1, "U", r);
    EXPECT_EQ(set.recordings().size(), 2u);
    EXPECT_EQ(Statistics().doc.list0()[1].index, 1);
}

TEST_F(SavedReadings, MaxMinAvgAddsThreeSubPointsUnderTheMainRow) {
    protocol::Reading r = Saved();
    set.StoreSavedReading(1, "T", r);
    set.StoreSavedReading(2, "T", r);
    const recordings::Recording& s = Statistics();
    ASSERT_EQ(s.doc.point_lists[1].size(), 3u);
    for (const recordings::CObData& q : s.doc.point_lists[1]) {
        EXPECT_EQ(q.index, 1);  // they belong to list-0 point 1
        EXPECT_EQ(q.aux, 1.0);
    }
    ASSERT_EQ(s.rows.size(), 5u);
    EXPECT_EQ(s.rows[1], (recordings::DataRow{"2", "2025/12/31 12:00:05", "V", "1.5000", "VDC"}));
    EXPECT_EQ(s.rows[2], (recordings::DataRow{"3", "01:02:03", "V1", "2.0000", "Max"}));
    EXPECT_EQ(s.rows[3], (recordings::DataRow{"4", "04:05:06", "V2", "1.0000", "Min"}));
    EXPECT_EQ(s.rows[4], (recordings::DataRow{"5", "00:00:15", "V", "1.5000", "Average"}));
    // The same rows come back when the recording is opened from a file.
    EXPECT_EQ(recordings::DataListRows(s.doc), s.rows);
}

struct KindCase {
    int kind;
    recordings::SavedPoint main;
    std::vector<std::string> sub_functions;
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << "kind " << c.kind;
}

class SavedKinds : public testing::TestWithParam<KindCase> {};

TEST_P(SavedKinds, ProduceTheirPoints) {
    protocol::Reading r = Saved();
    const auto points = recordings::SavedReadingPoints(GetParam().kind, "T", r);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points[0], GetParam().main);
    std::vector<std::string> subs;
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_EQ(points[i].list, 1);
        subs.push_back(points[i].function);
    }
    EXPECT_EQ(subs, GetParam().sub_functions);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SavedKinds,
    testing::Values(
        KindCase{1, {0, "V", "T", "VDC", 1.5}, {}},
        KindCase{2, {0, "V", "2025/12/31 12:00:05", "VDC", 1.5}, {"Max", "Min", "Average"}},
        KindCase{3, {0, "V", "T", "VDC", 1.5}, {"Ref", "Rel"}},
        KindCase{
            4, {0, "V", "2025/12/31 12:00:05", "VDC", 1.5}, {"PeakMax", "PeakMin", "PeakAverage"}},
        KindCase{5, {0, "V", "2025/12/31 12:00:05", "VDC", 1.5}, {"Crest Factor"}},
        KindCase{6, {0, "", "T", "VDC", 3}, {"VDC"}}, KindCase{7, {0, "V", "T", "VDC", 1.5}, {}},
        KindCase{8, {0, "V", "T", "VDC", 1.5}, {"VDC"}},
        KindCase{9, {0, "V", "T", "VDC", 1.5}, {}}),
    [](const testing::TestParamInfo<KindCase>& param_info) {
        return "Kind" + std::to_string(param_info.param.kind);
    });

TEST(SavedReadingPoints, SecondaryValuesOfEachKind) {
    protocol::Reading r = Saved();
    const auto relative = recordings::SavedReadingPoints(3, "T", r);
    EXPECT_EQ(relative[1], (recordings::SavedPoint{1, "V", "T", "Ref", 10}));
    EXPECT_EQ(relative[2], (recordings::SavedPoint{1, "V", "T", "Rel", -8.5}));
    const auto dcac = recordings::SavedReadingPoints(6, "T", r);
    EXPECT_EQ(dcac[1], (recordings::SavedPoint{1, "VAC", "T", "VDC", 4}));
    const auto dual = recordings::SavedReadingPoints(8, "T", r);
    EXPECT_EQ(dual[1], (recordings::SavedPoint{1, "Hz", "T", "VDC", 5}));
    const auto crest = recordings::SavedReadingPoints(5, "T", r);
    EXPECT_EQ(crest[1].unit, "Crest Factor");
    EXPECT_EQ(crest[1].time, "2025/12/31 12:00:05");
    EXPECT_TRUE(recordings::SavedReadingPoints(10, "T", r).empty());
}

struct CrestCase {
    float value, peak_max, peak_min;
    double factor;
};

void PrintTo(const CrestCase& c, std::ostream* out) {
    *out << "value " << c.value << ", peaks " << c.peak_max << " and " << c.peak_min;
}

class CrestFactors : public testing::TestWithParam<CrestCase> {};

TEST_P(CrestFactors, FallBackTo1Point3OutsideTheOpenRange) {
    protocol::Reading r;
    r.value = GetParam().value;
    r.sub1_value = GetParam().peak_max;
    r.sub2_value = GetParam().peak_min;
    EXPECT_DOUBLE_EQ(recordings::CrestFactor(r), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Table, CrestFactors,
                         testing::Values(CrestCase{0, 5, 1, 1.3}, CrestCase{1, 13, 1, 1.3},
                                         CrestCase{1, 5, 1, 2.0}, CrestCase{1, 3, 1, 1.3},
                                         CrestCase{1, 11, 1, 1.3}, CrestCase{2, 9, -1, 2.5},
                                         CrestCase{-1, 5, 1, 1.3}),
                         [](const testing::TestParamInfo<CrestCase>& param_info) {
                             return "Case" + std::to_string(param_info.index);
                         });

TEST(SavedStatisticsTime, AddsTheDurationToThePeakDate) {
    protocol::Reading r;
    r.peak_date = base::MeterClock{2025, 12, 31, 11, 59, 50};
    r.sub3_hour = 12, r.sub3_minute = 0, r.sub3_second = 15;
    EXPECT_EQ(recordings::SavedStatisticsTime(r, "T"), "2026/01/01 00:00:05");
    r.peak_date = base::MeterClock{2024, 2, 28, 11, 0, 0};  // "11:00:00 pm": used as written
    r.sub3_hour = 24, r.sub3_minute = 0, r.sub3_second = 0;
    EXPECT_EQ(recordings::SavedStatisticsTime(r, "T"), "2024/02/29 11:00:00");
    r.peak_date.reset();  // never written (no Peak frame yet)
    EXPECT_EQ(recordings::SavedStatisticsTime(r, "T"), "T");
}

TEST_F(SavedReadings, SubValuesAboveTheLimitAreMarkedAsOverloads) {
    protocol::Reading r = Saved();
    r.sub1_value = 700;
    r.sub2_value = -700;  // negative overloads are not marked here
    r.dcac_second = 900;  // nor is the second DC+AC part
    set.StoreSavedReading(2, "T", r);
    EXPECT_EQ(r.sub1_value, 500000);
    EXPECT_EQ(r.sub2_value, -700);
    const recordings::Recording& s = Statistics();
    EXPECT_EQ(s.doc.point_lists[1][0].value, 500000);
    EXPECT_EQ(s.rows[1].value, "OL");
    EXPECT_EQ(s.rows[2].value, "-700.0000");

    set.StoreSavedReading(6, "T", r);
    EXPECT_EQ(s.doc.point_lists[1].back().value, 900);
}

TEST_F(SavedReadings, TheStatisticsTestReadsTheMainReadingNotThePoint) {
    protocol::Reading r = Saved();
    r.value = 0.5f;
    r.dcac_first = 3;
    set.StoreSavedReading(6, "T", r);
    EXPECT_EQ(Statistics().doc.maximum, 3);  // counted: the Reading is inside its limits
    r.value = 700;                           // marked as overload: the point is left out
    r.dcac_first = 9;
    set.StoreSavedReading(6, "U", r);
    EXPECT_EQ(Statistics().doc.maximum, 3);
    EXPECT_EQ(Statistics().doc.included, 1);
    EXPECT_EQ(Statistics().doc.list0().back().value, 9);
}

TEST_F(SavedReadings, LiveReadingsNeverReachTheStatisticsRecording) {
    protocol::Reading saved = Saved();
    set.StoreSavedReading(1, "T", saved);
    set.start();
    protocol::Reading live = Saved();
    set.AppendReading(live, "L");
    EXPECT_EQ(Statistics().doc.list0().size(), 1u);
    EXPECT_TRUE(log.saw("repaint"));
}

}  // namespace
}  // namespace md
