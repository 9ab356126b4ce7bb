// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_builder.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

#include <thread>

#include <cstdlib>
#include <ctime>

namespace md {
namespace {

using test::DispatchText;
using test::FrameBuilder;
using test::SampleFrame;

class HandOver : public testing::Test {
  protected:
    void SetUp() override {
        // The MaxMinAvg and Peak time texts go through local time.
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    void enterSavedReadings() { DispatchText(engine, "f8f8f8f8"); }
    const protocol::ReadingEvent& last() const { return events.readings.back(); }

    test::RecordingObserver events;
    protocol::MeterEngine engine{events};
};

TEST_F(HandOver, BasicFrameUpdatesPanelDialAndTimeText) {
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, true).hex());
    ASSERT_EQ(events.readings.size(), 1u);
    const protocol::ReadingEvent& e = last();
    EXPECT_TRUE(e.live);
    EXPECT_EQ(e.display_mode, 1);
    EXPECT_EQ(e.dial_position, 6);
    EXPECT_TRUE(e.dial_changed);
    EXPECT_EQ(e.time_text, "12/31/25 9:5:7");
    EXPECT_FALSE(e.append);
    EXPECT_EQ(e.saved_kind, std::nullopt);
    EXPECT_EQ(e.panel, e.reading);
    EXPECT_EQ(e.reading, engine.reading());
    EXPECT_EQ(engine.displayMode(), 1);
    EXPECT_EQ(engine.dialPosition(), 6);
}

TEST_F(HandOver, SameUnitTwiceMovesTheDialOnce) {
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, true).hex());
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, true).hex());
    ASSERT_EQ(events.readings.size(), 2u);
    EXPECT_TRUE(events.readings[0].dial_changed);
    EXPECT_FALSE(events.readings[1].dial_changed);
}

TEST_F(HandOver, UnknownUnitLeavesTheDial) {
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, true).hex());
    DispatchText(engine, FrameBuilder(protocol::DisplayMode::Basic, true).unit(12, "%").hex());
    EXPECT_EQ(last().dial_position, 6);
    EXPECT_FALSE(last().dial_changed);
}

TEST_F(HandOver, LiveFrameIsAppendedWhileRecording) {
    engine.setRecording(true);
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Relative, true).hex());
    EXPECT_TRUE(last().append);
    EXPECT_EQ(last().saved_kind, std::nullopt);
    EXPECT_TRUE(engine.recording());
}

TEST_F(HandOver, SavedFrameIsNeverAppendedAndStoringStopsRecording) {
    engine.setRecording(true);
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, false).hex());
    EXPECT_FALSE(last().append);
    EXPECT_EQ(last().saved_kind, std::nullopt);
    EXPECT_TRUE(engine.recording());

    enterSavedReadings();
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, false).hex());
    EXPECT_FALSE(last().append);
    EXPECT_EQ(last().saved_kind, 1);
    EXPECT_FALSE(engine.recording());
}

TEST_F(HandOver, RecordingChangesAreAnnouncedBeforeTheReadingTheyMark) {
    engine.setRecording(true);
    engine.setRecording(true);  // a request is answered even when it changes nothing
    enterSavedReadings();
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, false).hex());
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, false).hex());
    ASSERT_EQ(events.recording_states.size(), 3u);
    EXPECT_TRUE(events.recording_states[1].recording);
    EXPECT_EQ(events.recording_states[1].change, protocol::RecordingChange::Requested);
    EXPECT_FALSE(events.recording_states[2].recording);
    EXPECT_EQ(events.recording_states[2].change, protocol::RecordingChange::SavedReading);
    // The announcement came before the reading it concerns: that reading was
    // not appended, and the UI already knew when it arrived.
    EXPECT_EQ(events.readings.size(), 2u);
    EXPECT_FALSE(events.readings[0].append);
}

using HandOverDeathTest = HandOver;

TEST_F(HandOverDeathTest, RecordingChangedOnASecondThreadEndsTheProgram) {
    engine.setRecording(true);  // this thread owns it now
    EXPECT_DEATH(std::thread([this] { engine.setRecording(false); }).join(),
                 "recording changed outside its owning thread");
}

struct KindCase {
    protocol::DisplayMode mode;
    std::size_t byte;  // a byte to set in the sample frame
    std::uint8_t value;
    std::optional<int> kind;
};

class SavedKind : public HandOver, public testing::WithParamInterface<KindCase> {};

TEST_P(SavedKind, FollowsModeAndFrameContent) {
    const KindCase& c = GetParam();
    engine.setRecording(true);
    enterSavedReadings();
    DispatchText(engine, SampleFrame(c.mode, false).byte(c.byte, c.value).hex());
    ASSERT_EQ(events.readings.size(), 1u);
    EXPECT_EQ(last().saved_kind, c.kind);
    // Only a frame that is stored stops live recording.
    EXPECT_EQ(engine.recording(), !c.kind.has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, SavedKind,
                         testing::Values(KindCase{protocol::DisplayMode::Basic, 2, 2, 1},
                                         KindCase{protocol::DisplayMode::MaxMinAvg, 2, 1, 2},
                                         KindCase{protocol::DisplayMode::Relative, 2, 4, 3},
                                         KindCase{protocol::DisplayMode::Peak, 3, 0x00, 4},
                                         KindCase{protocol::DisplayMode::Peak, 3, 0x04, 5},
                                         KindCase{protocol::DisplayMode::DcAc, 25, 3, 6},
                                         KindCase{protocol::DisplayMode::DcAc, 25, 2, 7},
                                         KindCase{protocol::DisplayMode::DcAc, 25, 0, std::nullopt},
                                         KindCase{protocol::DisplayMode::DcAc, 25, 1, std::nullopt},
                                         KindCase{protocol::DisplayMode::AcDual, 2, 0, 8},
                                         KindCase{protocol::DisplayMode::Frequency, 2, 0, 9}));

TEST_F(HandOver, CalendarModesAddTheThirdTimeStampToTheClock) {
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, true).hex());  // date_order set
    DispatchText(engine, SampleFrame(protocol::DisplayMode::MaxMinAvg, true)
                             .bytes(47, {0x00, 0x00, 0x15})
                             .bytes(50, {0x25, 0x12, 0x31, 0x23, 0x59, 0x50})
                             .hex());
    EXPECT_EQ(last().time_text, "1/1/2026 0:0:5");
    EXPECT_EQ(last().display_mode, 2);
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Peak, true).hex());  // 09:05:07 + 30 s
    EXPECT_EQ(last().time_text, "12/31/2025 9:5:37");
    EXPECT_EQ(last().display_mode, 4);
    EXPECT_TRUE(events.messages.empty());
}

TEST_F(HandOver, ZeroMonthOrDayIsReportedAndReadAsTheFirst) {
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Peak, true)
                             .bytes(38, {0x25, 0x00, 0x17, 0x10, 0x00, 0x00})
                             .hex());
    ASSERT_EQ(events.messages.size(), 1u);
    EXPECT_EQ(events.messages[0], "DateTime is wrong, please correct datetime!");
    EXPECT_EQ(events.order, (std::vector<std::string>{"message", "reading"}));
    const protocol::ReadingEvent& e = last();
    EXPECT_EQ(e.panel.month, 0);  // the panel's copy was taken before the check
    EXPECT_EQ(e.panel.day, 17);
    EXPECT_EQ(e.reading.month, 1);
    EXPECT_EQ(e.reading.day, 1);
    EXPECT_EQ(e.time_text, "1/1/2025 10:0:30");
}

TEST_F(HandOver, ClockThatIsNoCalendarTimeIsReportedAndShownAsReceived) {
    DispatchText(engine, SampleFrame(protocol::DisplayMode::MaxMinAvg, true)
                             .bytes(50, {0x25, 0x13, 0x31, 0x24, 0x05, 0x07})
                             .hex());
    ASSERT_EQ(events.messages.size(), 1u);
    EXPECT_EQ(last().time_text, "31/13/2025 24:5:7");
    EXPECT_EQ(last().reading.month, 13);
}

TEST_F(HandOver, ZeroDateInOtherModesIsNotReported) {
    DispatchText(engine,
                 SampleFrame(protocol::DisplayMode::Basic, true).bytes(17, {0, 0, 0}).hex());
    EXPECT_TRUE(events.messages.empty());
    EXPECT_EQ(last().time_text, "0/0/0 9:5:7");
}

TEST_F(HandOver, FrequencyScreenWithoutSecondRowTakesDialTen) {
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, true).hex());
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Frequency, true).byte(2, 0x10).hex());
    EXPECT_EQ(last().dial_position, 10);
    EXPECT_TRUE(last().dial_changed);
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Frequency, true).byte(2, 0x14).hex());
    EXPECT_EQ(last().dial_position, 10);  // "HZ" is not in the table: unchanged
    EXPECT_FALSE(last().dial_changed);
}

TEST_F(HandOver, NoMeterStateResetsDialAndDisplay) {
    DispatchText(engine, SampleFrame(protocol::DisplayMode::Basic, true).hex());
    engine.setNoMeterState();
    EXPECT_EQ(engine.dialPosition(), 0);
    EXPECT_EQ(engine.displayMode(), -1);
}

}  // namespace
}  // namespace md
