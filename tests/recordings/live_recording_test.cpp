// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/recording_set.h"
#include "core/recordings/y_preset.h"
#include "recording_events.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace md {
namespace {

using test::EventLog;
using test::FakeFlags;

protocol::Reading Live(const std::string& function, float value, float ol_value = 600,
                       int decimals = 0, const std::string& unit = "V") {
    protocol::Reading r;
    r.function = function;
    r.value = value;
    r.ol_value = ol_value;
    r.decimals = decimals;
    r.unit = unit;
    return r;
}

class LiveRecording : public testing::Test {
  protected:
    LiveRecording() { set.addObserver(log); }

    // Feeds one reading as the decoders do; returns the Reading as it stands after.
    protocol::Reading feed(protocol::Reading r, const std::string& time = "1/1/25 0:0:0") {
        set.AppendReading(r, time);
        return r;
    }
    recordings::Recording& only() {
        EXPECT_EQ(set.recordings().size(), 1u);
        return *set.recordings().front();
    }

    FakeFlags flags;
    recordings::RecordingSet set{flags};
    EventLog log;
};

TEST_F(LiveRecording, StartOpensALiveRecordingOnlyWhileDataArrives) {
    flags.receiving_ = false;
    set.start();
    EXPECT_TRUE(set.recordings().empty());
    EXPECT_FALSE(flags.recording_);

    flags.receiving_ = true;
    set.start();
    EXPECT_EQ(only().title, "New File1");
    EXPECT_TRUE(only().view.live);
    EXPECT_TRUE(only().summary.empty());
    EXPECT_TRUE(flags.recording_);
    EXPECT_EQ(log.events, std::vector<std::string>{"opened New File1"});
}

TEST_F(LiveRecording, FirstReadingBecomesAPointWithRowAndSummary) {
    set.start();
    log.events.clear();
    feed(Live("VDC", 1.25f, 600, 0, "V"), "2/3/25 4:5:6");
    const recordings::Recording& r = only();
    ASSERT_EQ(r.doc.list0().size(), 1u);
    EXPECT_EQ(r.doc.list0()[0],
              (recordings::CObData{1.25, "V", 0.0, 0, "2/3/25 4:5:6", "VDC", 600}));
    EXPECT_EQ(r.rows.back(), (recordings::DataRow{"1", "2/3/25 4:5:6", "V", "1.2500", "VDC"}));
    EXPECT_EQ(r.doc.count, 1);
    EXPECT_EQ(r.doc.first_time, "2/3/25 4:5:6");
    EXPECT_NE(r.summary.find("DataNumber: 1"), std::string::npos);
    EXPECT_EQ(log.events, (std::vector<std::string>{"summary", "appended", "row 1"}));
}

TEST_F(LiveRecording, FunctionChangeRestartsAndDropsTheReading) {
    set.start();
    feed(Live("VDC", 1));
    feed(Live("VDC", 2));
    feed(Live("mVDC", 3));  // recorded nowhere
    ASSERT_EQ(set.recordings().size(), 2u);
    const recordings::Recording& first = *set.recordings()[0];
    const recordings::Recording& second = *set.recordings()[1];
    EXPECT_FALSE(first.view.live);
    EXPECT_FALSE(first.doc.doc_live);
    EXPECT_EQ(first.doc.list0().size(), 2u);
    EXPECT_TRUE(second.view.live);
    EXPECT_EQ(second.title, "New File2");
    EXPECT_TRUE(second.doc.list0().empty());
    EXPECT_TRUE(flags.recording_);

    feed(Live("mVDC", 4));
    ASSERT_EQ(second.doc.list0().size(), 1u);
    EXPECT_EQ(second.doc.list0()[0].value, 4);
    EXPECT_EQ(second.doc.list0()[0].index, 0);
}

TEST_F(LiveRecording, FunctionChangeWithoutDataStopsWithoutANewRecording) {
    set.start();
    feed(Live("VDC", 1));
    flags.receiving_ = false;
    feed(Live("VAC", 1));
    EXPECT_FALSE(only().view.live);
    EXPECT_FALSE(flags.recording_);
}

TEST_F(LiveRecording, AFullRecordingContinuesInANewOneWithNothingLost) {
    set.start();
    // 60000 readings: three full recordings, every reading in one of them, in order.
    for (int i = 0; i < 60000; ++i) {
        feed(Live("VDC", static_cast<float>(i % 1000)), "t" + std::to_string(i));
    }
    ASSERT_EQ(set.recordings().size(), 3u);
    int next = 0;
    for (const auto& recording : set.recordings()) {
        const std::vector<recordings::CObData>& points = recording->doc.list0();
        ASSERT_EQ(points.size(), 20000u) << recording->title;
        EXPECT_EQ(points.front().index, 0);
        EXPECT_EQ(points.back().index, 19999);
        for (const recordings::CObData& point : points) {
            ASSERT_EQ(point.time, "t" + std::to_string(next++));
        }
    }
    EXPECT_FALSE(set.recordings()[0]->view.live);
    EXPECT_FALSE(set.recordings()[1]->view.live);
    EXPECT_TRUE(set.recordings()[2]->view.live);
    EXPECT_TRUE(flags.recording_);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "continued New File1 in New File2"),
              1);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "continued New File2 in New File3"),
              1);
}

TEST_F(LiveRecording, AFullRecordingWithoutDataStopsAndDropsTheReading) {
    set.start();
    for (int i = 0; i < 20000; ++i) {
        feed(Live("VDC", static_cast<float>(i % 100)));
    }
    flags.receiving_ = false;  // no new recording can open
    feed(Live("VDC", 1));
    EXPECT_EQ(only().doc.list0().size(), 20000u);
    EXPECT_FALSE(only().view.live);
    EXPECT_FALSE(flags.recording_);
}

TEST_F(LiveRecording, OverRangeIsClampedInThePointAndTheReadingAndLeftOutOfTheStatistics) {
    set.start();
    feed(Live("VDC", 1));
    const recordings::CMyZeripDoc before = only().doc;
    EXPECT_EQ(feed(Live("VDC", 1000, 999.9f)).value, 500000);
    EXPECT_EQ(feed(Live("VDC", -1000, 999.9f)).value, -500000);
    const recordings::Recording& r = only();
    EXPECT_EQ(r.doc.list0()[1].value, 500000);
    EXPECT_EQ(r.doc.list0()[2].value, -500000);
    EXPECT_EQ(r.rows[1].value, "OL");
    EXPECT_EQ(r.rows[2].value, "OL");
    EXPECT_EQ(r.doc.maximum, before.maximum);
    EXPECT_EQ(r.doc.minimum, before.minimum);
    EXPECT_EQ(r.doc.sum, before.sum);
    EXPECT_EQ(r.doc.average, before.average);
    EXPECT_EQ(r.doc.count, 3);
}

TEST_F(LiveRecording, ValueEqualToTheLimitIsRecordedButNotCounted) {
    set.start();
    feed(Live("VDC", 600, 600));
    feed(Live("VDC", -600, 600));
    const recordings::Recording& r = only();
    EXPECT_EQ(r.doc.list0()[0].value, 600);
    EXPECT_EQ(r.doc.list0()[1].value, -600);
    EXPECT_EQ(r.rows[0].value, "600.0000");
    EXPECT_EQ(r.doc.included, 0);
    EXPECT_EQ(r.doc.sum, 0);
}

TEST_F(LiveRecording, AllOverloadedKeepsTheInitialMarkers) {
    set.start();
    for (int i = 0; i < 3; ++i) {
        feed(Live("VDC", 2000, 600));
    }
    const recordings::Recording& r = only();
    EXPECT_EQ(r.doc.maximum, -60000);
    EXPECT_EQ(r.doc.minimum, 60000);
    EXPECT_NE(r.summary.find("Maximum: -60000.0000\r\n"), std::string::npos);
    EXPECT_NE(r.summary.find("Minimum: OL\r\n"), std::string::npos);
}

TEST_F(LiveRecording, StatisticsFollowTheCountedValues) {
    set.start();
    for (float v : {3.0f, -1.0f, 4.0f}) {
        feed(Live("VDC", v), "t" + std::to_string(static_cast<int>(v)));
    }
    const recordings::CMyZeripDoc& doc = only().doc;
    EXPECT_EQ(doc.maximum, 4);
    EXPECT_EQ(doc.maximum_time, "t4");
    EXPECT_EQ(doc.minimum, -1);
    EXPECT_EQ(doc.minimum_time, "t-1");
    EXPECT_DOUBLE_EQ(doc.average, 2);
    EXPECT_EQ(doc.first_time, "t3");
    EXPECT_EQ(doc.last_time, "t4");
    EXPECT_EQ(doc.doc_function, "VDC");
}

TEST_F(LiveRecording, AutomaticScaleAppliesThePresetAndSpreadsAFlatGraphNotItsStatistics) {
    set.start();
    feed(Live("mVDC", 1, 60, 3));
    feed(Live("mVDC", 1, 60, 3));
    ASSERT_EQ(log.y_ranges.size(), 2u);  // every point resets the preset
    EXPECT_EQ(log.y_ranges[1], (recordings::YRange{50, -50}));
    // Flat so far: the graph's automatic range gets 0.1 of height each way
    // (and its tenth of that), the statistics keep the points' own values.
    EXPECT_EQ(only().doc.maximum, 1);
    EXPECT_EQ(only().doc.minimum, 1);
    const recordings::YRange flat = recordings::AutomaticYRange(only());
    EXPECT_DOUBLE_EQ(flat.max, 1.12);
    EXPECT_DOUBLE_EQ(flat.min, 0.88);
}

TEST_F(LiveRecording, StatisticsAreThoseOfTheHighestAndLowestPoint) {
    set.start();
    feed(Live("HZ", 5.2855f), "t1");
    feed(Live("HZ", 4.6971f), "t2");
    feed(Live("HZ", 5.0f), "t3");
    const recordings::CMyZeripDoc& doc = only().doc;
    EXPECT_EQ(doc.maximum, 5.2855f);
    EXPECT_EQ(doc.maximum_time, "t1");
    EXPECT_EQ(doc.minimum, 4.6971f);
    EXPECT_EQ(doc.minimum_time, "t2");
    EXPECT_EQ(recordings::AutomaticYRange(only()),
              recordings::AutomaticYRange(doc.maximum, doc.minimum));
}

TEST_F(LiveRecording, ZoomOrManualScaleKeepsTheYRangeAndTheStatistics) {
    set.start();
    only().view.zoomed = true;
    feed(Live("mVDC", 1, 60, 3));
    only().view.zoomed = false;
    only().view.auto_y = false;
    feed(Live("mVDC", 1, 60, 3));
    EXPECT_TRUE(log.y_ranges.empty());
    EXPECT_EQ(only().doc.maximum, 1);
    EXPECT_EQ(only().doc.minimum, 1);
}

struct PresetCase {
    const char* function;
    int decimals;
    std::optional<recordings::YRange> range;
};

void PrintTo(const PresetCase& c, std::ostream* out) {
    *out << c.function << " with " << c.decimals << " decimals";
}

TEST(AutomaticYRange, WidensTheSpanByATenthOrByAHundredthWhenItIsZero) {
    const recordings::YRange equal = recordings::AutomaticYRange(3, 3);
    EXPECT_DOUBLE_EQ(equal.max, 3.01);
    EXPECT_DOUBLE_EQ(equal.min, 2.99);
    EXPECT_EQ(recordings::AutomaticYRange(10, 0), (recordings::YRange{11, -1}));
    // A span under 0.1 keeps its own tenth (the padding of an opened file
    // would take 0.01).
    const recordings::YRange narrow = recordings::AutomaticYRange(1.05, 1.0);
    EXPECT_NEAR(narrow.max, 1.055, 1e-12);
    EXPECT_NEAR(narrow.min, 0.995, 1e-12);
}

class YPresetTable : public testing::TestWithParam<PresetCase> {};

TEST_P(YPresetTable, MatchesTheTable) {
    EXPECT_EQ(recordings::YPreset(GetParam().function, GetParam().decimals), GetParam().range);
}

INSTANTIATE_TEST_SUITE_P(Cases, YPresetTable,
                         testing::Values(PresetCase{"VAC", 4, recordings::YRange{5, 0}},
                                         PresetCase{"Diode", 3, recordings::YRange{50, 0}},
                                         PresetCase{"mAAC", 2, recordings::YRange{500, 0}},
                                         PresetCase{"AAC", 1, recordings::YRange{1000, 0}},
                                         PresetCase{"uAAC", 1, recordings::YRange{5000, 0}},
                                         PresetCase{"uAAC", 2, recordings::YRange{500, 0}},
                                         PresetCase{"VDC", 4, recordings::YRange{5, -5}},
                                         PresetCase{"mADC", 3, recordings::YRange{50, -50}},
                                         PresetCase{"uADC", 1, recordings::YRange{5000, -5000}},
                                         PresetCase{"ADC", 1, recordings::YRange{1000, -1000}},
                                         PresetCase{"VDC", 0, std::nullopt},
                                         PresetCase{"VDC", 5, std::nullopt},
                                         PresetCase{"CAP", 3, std::nullopt},
                                         PresetCase{"vdc", 3, std::nullopt}),
                         [](const testing::TestParamInfo<PresetCase>& param_info) {
                             return std::string(param_info.param.function) + "_" +
                                    std::to_string(param_info.param.decimals);
                         });

// A decoded frame reaches the recordings through Apply only as the engine
// marked it: appended, stored as a saved reading, or neither.
TEST_F(LiveRecording, ApplyFollowsTheFramesHandOverMarks) {
    set.start();
    protocol::ReadingEvent frame;
    frame.reading = Live("VDC", 2);
    frame.time_text = "1/1/25 0:0:1";
    set.apply(frame);  // neither mark: the frame is only shown
    EXPECT_TRUE(only().doc.list0().empty());

    frame.append = true;
    set.apply(frame);
    EXPECT_EQ(only().doc.list0().size(), 1u);

    frame.append = false;
    frame.saved_kind = 1;
    set.apply(frame);
    ASSERT_EQ(set.recordings().size(), 2u);  // the saved-readings recording
    EXPECT_TRUE(set.recordings()[1]->view.statistics_view);
    EXPECT_EQ(set.recordings()[1]->doc.list0().size(), 1u);
    EXPECT_EQ(set.recordings()[0]->doc.list0().size(), 1u);
}

TEST_F(LiveRecording, EveryLiveRecordingGetsTheReading) {
    set.newRecording();  // Ctrl+N: live, but `recording` is not set
    EXPECT_FALSE(flags.recording_);
    set.start();
    feed(Live("VDC", 2));
    ASSERT_EQ(set.recordings().size(), 2u);
    EXPECT_EQ(set.recordings()[0]->doc.list0().size(), 1u);
    EXPECT_EQ(set.recordings()[1]->doc.list0().size(), 1u);
}

TEST_F(LiveRecording, StopEndsEveryLiveRecordingAndKeepsThePoints) {
    set.start();
    feed(Live("VDC", 2));
    set.stop();
    EXPECT_FALSE(flags.recording_);
    feed(Live("VDC", 3));
    EXPECT_EQ(only().doc.list0().size(), 1u);

    flags.recording_ = true;  // with no live recording Stop changes nothing
    set.stop();
    EXPECT_TRUE(flags.recording_);
}

TEST_F(LiveRecording, ClosingTheLiveWindowStopsRecording) {
    set.start();
    const recordings::RecordingId id = only().id;
    set.close(id);
    EXPECT_TRUE(set.recordings().empty());
    EXPECT_FALSE(flags.recording_);
    EXPECT_TRUE(log.saw("closed " + std::to_string(id)));
}

TEST_F(LiveRecording, AnOpenedFileNeverReceivesReadingsAndShowsItsSubRows) {
    recordings::CMyZeripDoc doc;
    for (int i = 0; i < 3; ++i) {
        doc.point_lists[0].push_back(recordings::CObData{double(i), "V", 1, i, "t", "VDC", 600});
    }
    doc.point_lists[1] = {recordings::CObData{7, "V", 1, 1, "s", "Max", 600},
                          recordings::CObData{-500000, "V", 1, 1, "s", "Min", 600}};
    doc.maximum = 2;
    doc.minimum = 0;
    flags.recording_ = true;
    const recordings::Recording& r = set.openDocument(doc, "saved.mLog");
    feed(Live("VDC", 9));
    EXPECT_EQ(r.doc.list0().size(), 3u);
    EXPECT_FALSE(r.view.live);
    EXPECT_FALSE(r.doc.doc_live);
    ASSERT_EQ(r.rows.size(), 5u);
    const std::vector<std::string> types = {r.rows[0].function, r.rows[1].function,
                                            r.rows[2].function, r.rows[3].function,
                                            r.rows[4].function};
    EXPECT_EQ(types, (std::vector<std::string>{"VDC", "VDC", "Max", "Min", "VDC"}));
    EXPECT_EQ(r.rows[4].id, "5");
    EXPECT_EQ(r.rows[3].value, "OL");
    EXPECT_FALSE(r.summary.empty());
    ASSERT_EQ(log.y_ranges.size(), 1u);
    EXPECT_DOUBLE_EQ(log.y_ranges[0].max, 2.2);
    EXPECT_DOUBLE_EQ(log.y_ranges[0].min, -0.2);
}

TEST_F(LiveRecording, RecordedOrLoadedPointsAreUnsavedUntilWrittenToAFile) {
    recordings::CMyZeripDoc file;
    file.point_lists[0].push_back(recordings::CObData{1, "V", 0, 0, "t", "VDC", 600});
    const recordings::RecordingId opened = set.openDocument(file, "saved.mLog").id;
    set.start();
    feed(Live("VDC", 1));
    const recordings::RecordingId live = set.recordings().back()->id;
    set.LoadPoints({recordings::CObData{2, "V", 0, 0, "t", "VDC", 600}}, 0);
    protocol::Reading saved = Live("VDC", 3);
    set.StoreSavedReading(1, "t", saved);

    std::vector<recordings::RecordingId> unsaved;
    for (const recordings::Recording* r : set.unsavedRecordings()) {
        unsaved.push_back(r->id);
    }
    ASSERT_EQ(unsaved.size(), 3u) << "the live, the logger and the statistics recording";
    EXPECT_EQ(unsaved.front(), live);
    EXPECT_FALSE(set.find(opened)->unsaved);

    set.markSaved(live);
    EXPECT_FALSE(set.find(live)->unsaved);
    EXPECT_EQ(set.unsavedRecordings().size(), 2u);
}

}  // namespace
}  // namespace md
