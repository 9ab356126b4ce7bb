#include "recording_events.h"
#include "recordings/recording_set.h"

#include <gtest/gtest.h>

namespace md {
namespace {

using test::EventLog;
using test::FakeFlags;

Reading Live(const std::string& function, float value, float ol_value = 600, int decimals = 0,
             const std::string& unit = "V") {
    Reading r;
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
    Reading Feed(Reading r, const std::string& time = "1/1/25 0:0:0") {
        set.AppendReading(r, time);
        return r;
    }
    Recording& Only() {
        EXPECT_EQ(set.recordings().size(), 1u);
        return *set.recordings().front();
    }

    FakeFlags flags;
    RecordingSet set{flags};
    EventLog log;
};

TEST_F(LiveRecording, StartOpensALiveRecordingOnlyWhileDataArrives) {
    flags.receiving_ = false;
    set.Start();
    EXPECT_TRUE(set.recordings().empty());
    EXPECT_FALSE(flags.recording_);

    flags.receiving_ = true;
    set.Start();
    EXPECT_EQ(Only().title, "New File1");
    EXPECT_TRUE(Only().view.live);
    EXPECT_TRUE(Only().summary.empty());
    EXPECT_TRUE(flags.recording_);
    EXPECT_EQ(log.events, std::vector<std::string>{"opened New File1"});
}

TEST_F(LiveRecording, FirstReadingBecomesAPointWithRowAndSummary) {
    set.Start();
    log.events.clear();
    Feed(Live("VDC", 1.25f, 600, 0, "V"), "2/3/25 4:5:6");
    const Recording& r = Only();
    ASSERT_EQ(r.doc.list0().size(), 1u);
    EXPECT_EQ(r.doc.list0()[0], (CObData{1.25, "V", 0.0, 0, "2/3/25 4:5:6", "VDC", 600}));
    EXPECT_EQ(r.rows.back(), (DataRow{"1", "2/3/25 4:5:6", "V", "1.2500", "VDC"}));
    EXPECT_EQ(r.doc.count, 1);
    EXPECT_EQ(r.doc.first_time, "2/3/25 4:5:6");
    EXPECT_NE(r.summary.find("DataNumber: 1"), std::string::npos);
    EXPECT_EQ(log.events, (std::vector<std::string>{"summary", "appended", "row 1"}));
}

TEST_F(LiveRecording, FunctionChangeRestartsAndDropsTheReading) {
    set.Start();
    Feed(Live("VDC", 1));
    Feed(Live("VDC", 2));
    Feed(Live("mVDC", 3));  // recorded nowhere
    ASSERT_EQ(set.recordings().size(), 2u);
    const Recording& first = *set.recordings()[0];
    const Recording& second = *set.recordings()[1];
    EXPECT_FALSE(first.view.live);
    EXPECT_FALSE(first.doc.doc_live);
    EXPECT_EQ(first.doc.list0().size(), 2u);
    EXPECT_TRUE(second.view.live);
    EXPECT_EQ(second.title, "New File2");
    EXPECT_TRUE(second.doc.list0().empty());
    EXPECT_TRUE(flags.recording_);

    Feed(Live("mVDC", 4));
    ASSERT_EQ(second.doc.list0().size(), 1u);
    EXPECT_EQ(second.doc.list0()[0].value, 4);
    EXPECT_EQ(second.doc.list0()[0].index, 0);
}

TEST_F(LiveRecording, FunctionChangeWithoutDataStopsWithoutANewRecording) {
    set.Start();
    Feed(Live("VDC", 1));
    flags.receiving_ = false;
    Feed(Live("VAC", 1));
    EXPECT_FALSE(Only().view.live);
    EXPECT_FALSE(flags.recording_);
}

TEST_F(LiveRecording, TheTwentyThousandFirstReadingStopsAndIsDropped) {
    set.Start();
    for (int i = 0; i < 20000; ++i) {
        Feed(Live("VDC", static_cast<float>(i % 100)));
    }
    EXPECT_EQ(Only().doc.list0().back().index, 19999);
    EXPECT_TRUE(Only().view.live);
    Feed(Live("VDC", 1));
    EXPECT_EQ(Only().doc.list0().size(), 20000u);
    EXPECT_FALSE(Only().view.live);
    EXPECT_FALSE(flags.recording_);
    EXPECT_EQ(set.recordings().size(), 1u);  // the limit does not start a new one
}

TEST_F(LiveRecording, OverRangeIsClampedInThePointAndTheReadingAndLeftOutOfTheStatistics) {
    set.Start();
    Feed(Live("VDC", 1));
    const CMyZeripDoc before = Only().doc;
    EXPECT_EQ(Feed(Live("VDC", 1000, 999.9f)).value, 500000);
    EXPECT_EQ(Feed(Live("VDC", -1000, 999.9f)).value, -500000);
    const Recording& r = Only();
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
    set.Start();
    Feed(Live("VDC", 600, 600));
    Feed(Live("VDC", -600, 600));
    const Recording& r = Only();
    EXPECT_EQ(r.doc.list0()[0].value, 600);
    EXPECT_EQ(r.doc.list0()[1].value, -600);
    EXPECT_EQ(r.rows[0].value, "600.0000");
    EXPECT_EQ(r.doc.included, 0);
    EXPECT_EQ(r.doc.sum, 0);
}

TEST_F(LiveRecording, AllOverloadedKeepsTheInitialMarkers) {
    set.Start();
    for (int i = 0; i < 3; ++i) {
        Feed(Live("VDC", 2000, 600));
    }
    const Recording& r = Only();
    EXPECT_EQ(r.doc.maximum, -60000);
    EXPECT_EQ(r.doc.minimum, 60000);
    EXPECT_NE(r.summary.find("Maximum: -60000.0000\r\n"), std::string::npos);
    EXPECT_NE(r.summary.find("Minimum: OL\r\n"), std::string::npos);
}

TEST_F(LiveRecording, StatisticsFollowTheCountedValues) {
    set.Start();
    for (float v : {3.0f, -1.0f, 4.0f}) {
        Feed(Live("VDC", v), "t" + std::to_string(static_cast<int>(v)));
    }
    const CMyZeripDoc& doc = Only().doc;
    EXPECT_EQ(doc.maximum, 4);
    EXPECT_EQ(doc.maximum_time, "t4");
    EXPECT_EQ(doc.minimum, -1);
    EXPECT_EQ(doc.minimum_time, "t-1");
    EXPECT_DOUBLE_EQ(doc.average, 2);
    EXPECT_EQ(doc.first_time, "t3");
    EXPECT_EQ(doc.last_time, "t4");
    EXPECT_EQ(doc.doc_function, "VDC");
}

TEST_F(LiveRecording, AutomaticScaleSpreadsAFlatRecordingAndAppliesThePreset) {
    set.Start();
    Feed(Live("mVDC", 1, 60, 3));
    Feed(Live("mVDC", 1, 60, 3));
    // The first counted value made minimum equal maximum: widened by 0.1 each way.
    EXPECT_DOUBLE_EQ(Only().doc.maximum, 1.1);
    EXPECT_DOUBLE_EQ(Only().doc.minimum, 0.9);
    ASSERT_EQ(log.y_ranges.size(), 2u);  // every point resets the preset
    EXPECT_EQ(log.y_ranges[1], (YRange{50, -50}));
}

TEST_F(LiveRecording, ZoomOrManualScaleKeepsTheYRangeAndTheStatistics) {
    set.Start();
    Only().view.zoomed = true;
    Feed(Live("mVDC", 1, 60, 3));
    Only().view.zoomed = false;
    Only().view.auto_y = false;
    Feed(Live("mVDC", 1, 60, 3));
    EXPECT_TRUE(log.y_ranges.empty());
    EXPECT_EQ(Only().doc.maximum, 1);
    EXPECT_EQ(Only().doc.minimum, 1);
}

struct PresetCase {
    const char* function;
    int decimals;
    std::optional<YRange> range;
};

void PrintTo(const PresetCase& c, std::ostream* out) {
    *out << c.function << " with " << c.decimals << " decimals";
}

class YPresetTable : public testing::TestWithParam<PresetCase> {};

TEST_P(YPresetTable, MatchesTheTable) {
    EXPECT_EQ(YPreset(GetParam().function, GetParam().decimals), GetParam().range);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YPresetTable,
    testing::Values(PresetCase{"VAC", 4, YRange{5, 0}}, PresetCase{"Diode", 3, YRange{50, 0}},
                    PresetCase{"mAAC", 2, YRange{500, 0}}, PresetCase{"AAC", 1, YRange{1000, 0}},
                    PresetCase{"uAAC", 1, YRange{5000, 0}}, PresetCase{"uAAC", 2, YRange{500, 0}},
                    PresetCase{"VDC", 4, YRange{5, -5}}, PresetCase{"mADC", 3, YRange{50, -50}},
                    PresetCase{"uADC", 1, YRange{5000, -5000}},
                    PresetCase{"ADC", 1, YRange{1000, -1000}}, PresetCase{"VDC", 0, std::nullopt},
                    PresetCase{"VDC", 5, std::nullopt}, PresetCase{"CAP", 3, std::nullopt},
                    PresetCase{"vdc", 3, std::nullopt}),
    [](const testing::TestParamInfo<PresetCase>& param_info) {
        return std::string(param_info.param.function) + "_" +
               std::to_string(param_info.param.decimals);
    });

// A decoded frame reaches the recordings through Apply only as the engine
// marked it: appended, stored as a saved reading, or neither.
TEST_F(LiveRecording, ApplyFollowsTheFramesHandOverMarks) {
    set.Start();
    ReadingEvent frame;
    frame.reading = Live("VDC", 2);
    frame.time_text = "1/1/25 0:0:1";
    set.Apply(frame);  // neither mark: the frame is only shown
    EXPECT_TRUE(Only().doc.list0().empty());

    frame.append = true;
    set.Apply(frame);
    EXPECT_EQ(Only().doc.list0().size(), 1u);

    frame.append = false;
    frame.saved_kind = 1;
    set.Apply(frame);
    ASSERT_EQ(set.recordings().size(), 2u);  // the saved-readings recording
    EXPECT_TRUE(set.recordings()[1]->view.statistics_view);
    EXPECT_EQ(set.recordings()[1]->doc.list0().size(), 1u);
    EXPECT_EQ(set.recordings()[0]->doc.list0().size(), 1u);
}

TEST_F(LiveRecording, EveryLiveRecordingGetsTheReading) {
    set.NewRecording();  // Ctrl+N: live, but `recording` is not set
    EXPECT_FALSE(flags.recording_);
    set.Start();
    Feed(Live("VDC", 2));
    ASSERT_EQ(set.recordings().size(), 2u);
    EXPECT_EQ(set.recordings()[0]->doc.list0().size(), 1u);
    EXPECT_EQ(set.recordings()[1]->doc.list0().size(), 1u);
}

TEST_F(LiveRecording, StopEndsEveryLiveRecordingAndKeepsThePoints) {
    set.Start();
    Feed(Live("VDC", 2));
    set.Stop();
    EXPECT_FALSE(flags.recording_);
    Feed(Live("VDC", 3));
    EXPECT_EQ(Only().doc.list0().size(), 1u);

    flags.recording_ = true;  // with no live recording Stop changes nothing
    set.Stop();
    EXPECT_TRUE(flags.recording_);
}

TEST_F(LiveRecording, ClosingTheLiveWindowStopsRecording) {
    set.Start();
    const RecordingId id = Only().id;
    set.Close(id);
    EXPECT_TRUE(set.recordings().empty());
    EXPECT_FALSE(flags.recording_);
    EXPECT_TRUE(log.Saw("closed " + std::to_string(id)));
}

TEST_F(LiveRecording, AnOpenedFileNeverReceivesReadingsAndShowsItsSubRows) {
    CMyZeripDoc doc;
    for (int i = 0; i < 3; ++i) {
        doc.point_lists[0].push_back(CObData{double(i), "V", 1, i, "t", "VDC", 600});
    }
    doc.point_lists[1] = {CObData{7, "V", 1, 1, "s", "Max", 600},
                          CObData{-500000, "V", 1, 1, "s", "Min", 600}};
    doc.maximum = 2;
    doc.minimum = 0;
    flags.recording_ = true;
    const Recording& r = set.OpenDocument(doc, "saved.mLog");
    Feed(Live("VDC", 9));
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
    CMyZeripDoc file;
    file.point_lists[0].push_back(CObData{1, "V", 0, 0, "t", "VDC", 600});
    const RecordingId opened = set.OpenDocument(file, "saved.mLog").id;
    set.Start();
    Feed(Live("VDC", 1));
    const RecordingId live = set.recordings().back()->id;
    set.LoadPoints({CObData{2, "V", 0, 0, "t", "VDC", 600}}, 0);
    Reading saved = Live("VDC", 3);
    set.StoreSavedReading(1, "t", saved);

    std::vector<RecordingId> unsaved;
    for (const Recording* r : set.UnsavedRecordings()) {
        unsaved.push_back(r->id);
    }
    ASSERT_EQ(unsaved.size(), 3u) << "the live, the logger and the statistics recording";
    EXPECT_EQ(unsaved.front(), live);
    EXPECT_FALSE(set.Find(opened)->unsaved);

    set.MarkSaved(live);
    EXPECT_FALSE(set.Find(live)->unsaved);
    EXPECT_EQ(set.UnsavedRecordings().size(), 2u);
}

}  // namespace
}  // namespace md
