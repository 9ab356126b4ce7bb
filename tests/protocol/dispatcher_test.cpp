// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_builder.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

namespace md {
namespace {

using test::DispatchText;
using test::SampleFrame;

class Dispatcher : public testing::Test {
  protected:
    static std::string live(protocol::DisplayMode mode) { return SampleFrame(mode, true).hex(); }
    static std::string saved(protocol::DisplayMode mode) { return SampleFrame(mode, false).hex(); }

    test::RecordingObserver events;
    protocol::MeterEngine engine{events};
};

TEST_F(Dispatcher, DropsStrayCharactersBeforeANearHeader) {
    DispatchText(engine, "12" + live(protocol::DisplayMode::Basic) + "a0");
    ASSERT_EQ(events.readings.size(), 1u);
    EXPECT_EQ(events.readings[0].mode, protocol::DisplayMode::Basic);
    EXPECT_EQ(events.readings[0].reading.value, 1.234f);
    EXPECT_EQ(engine.frameText(), "a0");
}

TEST_F(Dispatcher, HeaderAtIndexFiveMovesToTheFrontForTheNextCall) {
    DispatchText(engine, "00000" + live(protocol::DisplayMode::Basic));
    EXPECT_TRUE(events.readings.empty());
    EXPECT_EQ(engine.frameText(), live(protocol::DisplayMode::Basic));
    engine.DispatchFrames();
    EXPECT_EQ(events.readings.size(), 1u);
    EXPECT_EQ(engine.frameText(), "");
}

TEST_F(Dispatcher, DecodesOneMeasurementFramePerCallInModeOrderNearTheFront) {
    DispatchText(engine,
                 live(protocol::DisplayMode::MaxMinAvg) + live(protocol::DisplayMode::Basic));
    ASSERT_EQ(events.readings.size(), 1u);
    EXPECT_EQ(events.readings[0].mode, protocol::DisplayMode::MaxMinAvg);
    engine.DispatchFrames();
    ASSERT_EQ(events.readings.size(), 2u);
    EXPECT_EQ(events.readings[1].mode, protocol::DisplayMode::Basic);
}

TEST_F(Dispatcher, SavedHeaderIsPassedOverWhileALiveHeaderOfTheModeStandsFurtherOn) {
    const std::string text =
        saved(protocol::DisplayMode::Basic) + live(protocol::DisplayMode::Basic);
    DispatchText(engine, text);
    EXPECT_TRUE(events.readings.empty());
    EXPECT_EQ(engine.frameText(), text);
}

TEST_F(Dispatcher, SavedHeaderIsDecodedLikeALiveOne) {
    for (int n = 0; n < protocol::kDisplayModeCount; ++n) {
        const auto mode = static_cast<protocol::DisplayMode>(n);
        DispatchText(engine, saved(mode));
        ASSERT_EQ(events.readings.size(), static_cast<std::size_t>(n + 1))
            << protocol::DisplayModeName(mode);
        EXPECT_EQ(events.readings.back().mode, mode);
        EXPECT_FALSE(events.readings.back().live);
        EXPECT_EQ(events.readings.back().display_mode, n + 1);
        EXPECT_EQ(engine.frameText(), "");
    }
}

TEST_F(Dispatcher, WrongTrailerBlocksDecodingUntilTheTextPassesTheJunkLimit) {
    std::string bad = live(protocol::DisplayMode::Basic);
    bad.replace(bad.size() - 2, 2, "00");
    DispatchText(engine, bad);
    DispatchText(engine, live(protocol::DisplayMode::Basic));
    DispatchText(engine, live(protocol::DisplayMode::Basic));
    EXPECT_TRUE(events.readings.empty());
    EXPECT_EQ(engine.frameText().size(), 162u);
    DispatchText(engine, live(protocol::DisplayMode::Basic));  // 216 characters: emptied
    EXPECT_EQ(engine.frameText(), "");
    DispatchText(engine, live(protocol::DisplayMode::Basic));
    EXPECT_EQ(events.readings.size(), 1u);
}

TEST_F(Dispatcher, IncompleteFrameWaitsForTheRest) {
    const std::string frame = live(protocol::DisplayMode::Relative);
    DispatchText(engine, frame.substr(0, 40));
    DispatchText(engine, frame.substr(40, 20));
    EXPECT_TRUE(events.readings.empty());
    DispatchText(engine, frame.substr(60));
    ASSERT_EQ(events.readings.size(), 1u);
    EXPECT_EQ(events.readings[0].mode, protocol::DisplayMode::Relative);
}

TEST_F(Dispatcher, FramesSplitIntoNotificationsAreAllDecoded) {
    std::vector<std::uint8_t> stream;
    for (int round = 0; round < 3; ++round) {
        for (int n = 0; n < protocol::kDisplayModeCount; ++n) {
            const test::FrameBuilder frame =
                SampleFrame(static_cast<protocol::DisplayMode>(n), true);
            stream.insert(stream.end(), frame.data().begin(), frame.data().end());
        }
    }
    test::FeedNotifications(engine, stream, 20);
    ASSERT_EQ(events.readings.size(), 21u);
    for (std::size_t k = 0; k < events.readings.size(); ++k) {
        EXPECT_EQ(static_cast<int>(events.readings[k].mode), static_cast<int>(k % 7));
    }
    EXPECT_EQ(engine.frameText(), "");
}

TEST_F(Dispatcher, MarkerThenSavedFrameIsStoredInTheSameCall) {
    DispatchText(engine, "0102f8f8f8f8" + saved(protocol::DisplayMode::Basic));
    EXPECT_TRUE(engine.transferMode());
    EXPECT_TRUE(engine.savedReadings());
    ASSERT_EQ(events.readings.size(), 1u);
    EXPECT_EQ(events.readings[0].saved_kind, 1);
}

TEST_F(Dispatcher, SavedHeaderWithoutTransferModeIsNotASavedReading) {
    DispatchText(engine, saved(protocol::DisplayMode::Basic));
    EXPECT_FALSE(engine.savedReadings());
    ASSERT_EQ(events.readings.size(), 1u);
    EXPECT_EQ(events.readings[0].saved_kind, std::nullopt);
}

TEST_F(Dispatcher, LiveHeaderNearTheFrontEndsSavedReadings) {
    DispatchText(engine, "f8f8f8f8" + saved(protocol::DisplayMode::Basic));
    DispatchText(engine, saved(protocol::DisplayMode::Frequency));
    EXPECT_EQ(events.readings.back().saved_kind, 9);
    DispatchText(engine, live(protocol::DisplayMode::Basic));
    EXPECT_FALSE(engine.transferMode());
    EXPECT_FALSE(engine.savedReadings());
    EXPECT_EQ(events.readings.back().saved_kind, std::nullopt);
}

TEST_F(Dispatcher, WaveformBlockIsHandedOverWhenComplete) {
    const std::string block = "e0e0" + std::string(1020, '5') + "abcd";
    DispatchText(engine, "0011" + block.substr(0, 500));
    EXPECT_TRUE(events.waveforms.empty());
    EXPECT_EQ(engine.readChunk(), 512);
    EXPECT_EQ(engine.frameText(), block.substr(0, 500));
    DispatchText(engine, block.substr(500) + "a0");
    ASSERT_EQ(events.waveforms.size(), 1u);
    EXPECT_EQ(events.waveforms[0], block);
    EXPECT_EQ(engine.frameText(), "a0");
}

TEST_F(Dispatcher, ScopeAnnouncementSwitchesTheDisplayAndDropsEveryRun) {
    DispatchText(engine, "00a2a2a2a2a2a2a2a20102");
    EXPECT_EQ(engine.displayMode(), 10);
    EXPECT_EQ(engine.dialPosition(), 11);
    ASSERT_EQ(events.scope.size(), 1u);
    EXPECT_EQ(events.scope[0].dial_position, 11);
    EXPECT_TRUE(events.scope[0].dial_changed);
    EXPECT_EQ(engine.frameText(), "0102");
}

TEST_F(Dispatcher, ScopeAnnouncementWithFlagDTakesDialTen) {
    DispatchText(engine,
                 test::FrameBuilder(protocol::DisplayMode::Basic, true).byte(3, 0x08).hex());
    DispatchText(engine, "a2a2a2a2");
    EXPECT_EQ(engine.dialPosition(), 10);
    EXPECT_EQ(engine.displayMode(), 10);
}

TEST_F(Dispatcher, JunkIsDroppedUpToTheNextA0AndLongJunkIsEmptied) {
    DispatchText(engine, "123456a0");
    EXPECT_EQ(engine.frameText(), "a0");
    DispatchText(engine, std::string(199, '1'));  // 201 characters from the "a0" on
    EXPECT_EQ(engine.frameText(), "");
}

TEST_F(Dispatcher, JunkWithoutA0IsKeptUpToTwoHundredCharacters) {
    DispatchText(engine, std::string(200, '3'));
    EXPECT_EQ(engine.frameText().size(), 200u);
    DispatchText(engine, "3");
    EXPECT_EQ(engine.frameText(), "");
}

TEST_F(Dispatcher, LoggerDownloadSuspendsMeasurementScopeAndJunkHandling) {
    // In the middle of a data block whose body has not arrived yet.
    engine.logger().logger_active = true;
    engine.logger().block_count = 2;
    engine.logger().block_index = 1;
    engine.logger().block_record_count = 100;
    const std::string text = "11" + live(protocol::DisplayMode::Basic) + "e0e0a2a2";
    DispatchText(engine, text);
    EXPECT_TRUE(events.order.empty());
    EXPECT_EQ(engine.displayMode(), 0);
    EXPECT_EQ(engine.frameText(), text);
}

TEST_F(Dispatcher, FrameTextStaysBoundedWhenJunkTrimmingCannotRun) {
    // A stray scope marker keeps the junk rule from running on every call.
    const std::vector<std::uint8_t> marker = {0xA2, 0xA2};
    engine.appendNotification(marker.data(), marker.size());
    const std::vector<std::uint8_t> junk(20, 0x11);
    for (int k = 0; k < 5000; ++k)
        engine.appendNotification(junk.data(), junk.size());
    EXPECT_LE(engine.frameText().size(), protocol::MeterEngine::kMaxFrameText);
}

}  // namespace
}  // namespace md
