// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace md::test {
namespace {

using ::testing::ElementsAre;

std::vector<int> addresses(const std::vector<logger::LoggerListData>& entries) {
    std::vector<int> out;
    for (const logger::LoggerListData& entry : entries)
        out.push_back(entry.record_address);
    return out;
}

// A meter with three groups at addresses 1, 2, 3; group 3 holds two blocks.
class ThreeGroups : public LoggerTest {
  protected:
    void SetUp() override {
        LoggerTest::SetUp();
        meter.directory =
            Concat({DirectoryEntry(1, 3, 2), DirectoryEntry(2, 3, 4), DirectoryEntry(3, 3, 16)});
        meter.groups[1] = {GroupHeader(2, 1), DataBlock(1, {{1.5f, 0}, {2.5f, 2}})};
        meter.groups[2] = {GroupHeader(4, 1), DataBlock(1, {{800.0f, 0}})};
        meter.groups[3] = {GroupHeader(16, 2), DataBlock(1, {{600.0f, 0}, {600000.0f, 1}}),
                           DataBlock(2, {{10.0f, 2}})};
    }
};

TEST_F(ThreeGroups, FetchesTheGroupsLastEntryFirstAndEnds) {
    ASSERT_TRUE(engine.downloadLogger());
    run(5000);

    ASSERT_EQ(events.directories.size(), 1u);
    EXPECT_EQ(events.directories[0].size(), 3u);
    ASSERT_EQ(events.groups.size(), 3u);
    EXPECT_EQ(events.groups[0].record_address, 3);
    EXPECT_EQ(events.groups[1].record_address, 2);
    EXPECT_EQ(events.groups[2].record_address, 1);
    EXPECT_THAT(events.groups[0].row, ElementsAre("HZ", "14-07-2020, 09 30 05", "3", "2", "3"));
    EXPECT_EQ(events.groups[2].row[0], "VDC");

    // The exact exchange: every header and every block but the last of a group
    // is acknowledged; the end command closes the download.
    EXPECT_THAT(events.commands,
                ElementsAre(kDirectoryRequestBytes, groupRequestBytes(3), kAcknowledgeBytes,
                            kAcknowledgeBytes, groupRequestBytes(2), kAcknowledgeBytes,
                            groupRequestBytes(1), kAcknowledgeBytes, kEndBytes));
    EXPECT_EQ(events.done, 1);
    EXPECT_EQ(engine.logger().expected_bytes, 0);
    EXPECT_EQ(download.retryCount(), 0);
    EXPECT_FALSE(download.retryTimerRunning());
    EXPECT_TRUE(engine.transferMode());  // only the link watchdog clears it
}

TEST_F(ThreeGroups, PointsCarryScaledValuesTimesAndTheGroupAddress) {
    engine.downloadLogger();
    run(5000);

    const std::vector<recordings::CObData>& group3 = events.groups[0].points;
    ASSERT_EQ(group3.size(), 3u);
    EXPECT_EQ(group3[0],
              (recordings::CObData{0.6f, "KHZ", 2.0, 3, "14/7/2020 9:30:5", "HZ", 1000.0f}));
    EXPECT_EQ(group3[1].value, 500000.0);
    EXPECT_EQ(group3[1].unit, "MHZ");
    EXPECT_EQ(group3[2].time, "14/7/2020 9:30:7");
    EXPECT_EQ(events.groups[1].points.at(0).value, static_cast<double>(0.8f));
    EXPECT_EQ(events.groups[1].points.at(0).unit, "KΩ");
    // The download keeps every group's points for loading by address.
    EXPECT_EQ(download.loggerRecords().size(), 6u);
    EXPECT_TRUE(download.singleTransferRecords().empty());
}

TEST_F(ThreeGroups, ProgressBarsFollowBlocksAndGroups) {
    engine.downloadLogger();
    run(5000);
    std::vector<std::tuple<int, int, int, bool>> seen;
    for (const protocol::LoggerProgress& p : events.progress)
        seen.emplace_back(static_cast<int>(p.bar), p.position, p.range, p.reset);
    const std::vector<std::tuple<int, int, int, bool>> group3 = {{1034, 0, 3, true},
                                                                 {1033, 0, 2, true},
                                                                 {1033, 1, 2, false},
                                                                 {1033, 2, 2, false},
                                                                 {1034, 1, 3, false}};
    ASSERT_GE(seen.size(), group3.size());
    EXPECT_EQ(std::vector(seen.begin(), seen.begin() + 5), group3);
    EXPECT_EQ(seen.back(), std::make_tuple(1034, 3, 3, false));
}

TEST_F(ThreeGroups, GroupRequestWaitsHalfASecondAfterAGroup) {
    engine.downloadLogger();
    run(20);  // directory, group 3 and its blocks
    ASSERT_EQ(events.groups.size(), 1u);
    EXPECT_TRUE(sent(groupRequestBytes(2)).empty());
    run(500);
    EXPECT_EQ(sent(groupRequestBytes(2)).size(), 1u);
}

TEST_F(ThreeGroups, UnansweredRequestIsResentFiveTimesInADownload) {
    meter.answers_group_requests = false;
    engine.downloadLogger();
    run(1490);
    EXPECT_EQ(sent(groupRequestBytes(3)).size(), 1u);
    run(20);
    EXPECT_EQ(sent(groupRequestBytes(3)).size(), 2u);
    run(60000);
    EXPECT_EQ(sent(groupRequestBytes(3)).size(), 6u);  // the request and five resends
    // The expiry after the last resend ends the download: nothing was fetched.
    ASSERT_EQ(events.stops.size(), 1u);
    EXPECT_EQ(events.stops[0].reason, logger::LoggerStop::NoAnswer);
    EXPECT_THAT(addresses(events.stops[0].not_fetched), ElementsAre(3, 2, 1));
    EXPECT_EQ(events.commands.back(), kEndBytes);
    EXPECT_EQ(engine.logger().expected_bytes, 0);
    EXPECT_FALSE(download.retryTimerRunning());
}

TEST_F(ThreeGroups, RetriesAreCountedOverTheWholeDownload) {
    // Group 3 needs three resends; group 2 may then be resent only twice more.
    meter.answers_group_requests = false;
    engine.downloadLogger();
    run(1500 * 3 + 10);
    meter.answers_group_requests = true;
    deliver(meter.answer(groupRequestBytes(3)));
    run(100);
    ASSERT_EQ(events.groups.size(), 1u);
    meter.answers_group_requests = false;
    run(60000);
    EXPECT_EQ(sent(groupRequestBytes(2)).size(), 3u);
}

TEST_F(ThreeGroups, NothingIsRequestedWhileNoDataArrives) {
    receiving = false;
    EXPECT_FALSE(engine.downloadLogger());
    receiving = true;
    engine.downloadLogger();
    run(20);
    receiving = false;  // the link went silent after the first group
    run(10000);
    EXPECT_TRUE(sent(groupRequestBytes(2)).empty());
    EXPECT_EQ(events.done, 0);
}

TEST_F(LoggerTest, NoDownloadInOscilloscopeMode) {
    const Bytes announcement{0xA2, 0xA2, 0xA2, 0xA2};
    deliver(announcement);
    ASSERT_EQ(engine.displayMode(), 10);
    EXPECT_FALSE(engine.downloadLogger());
    EXPECT_TRUE(events.commands.empty());
}

TEST_F(LoggerTest, EmptyDirectoryEndsTheDownload) {
    meter.directory = DirectoryEntry(0, 0, 2);
    engine.downloadLogger();
    run(100);
    EXPECT_THAT(events.commands, ElementsAre(kDirectoryRequestBytes, kEndBytes));
    ASSERT_EQ(events.directories.size(), 1u);
    EXPECT_TRUE(events.directories[0].empty());
    EXPECT_EQ(engine.logger().expected_bytes, 0);
    EXPECT_EQ(engine.frameText(), "");
}

TEST_F(LoggerTest, DirectoryIsListedAndRequestedOncePerDownload) {
    // Both entries in one notification: the first entry finds the whole
    // directory present, and the stray entry after it would list it again.
    meter.directory = Concat({DirectoryEntry(1, 2, 2), DirectoryEntry(2, 2, 2)});
    engine.downloadLogger();
    engine.appendNotification(meter.directory.data(), meter.directory.size());
    const Bytes stray = DirectoryEntry(9, 1, 2);
    engine.appendNotification(stray.data(), stray.size());
    engine.appendNotification(stray.data(), stray.size());
    EXPECT_EQ(events.directories.size(), 1u);
    EXPECT_EQ(download.groupList().size(), 2u);
    EXPECT_EQ(sent(groupRequestBytes(2)).size(), 1u);
    EXPECT_EQ(engine.frameText(), "");
}

TEST_F(ThreeGroups, FramesBehindTheDirectoryAndBlocksAreKept) {
    // A capture cut into notifications anywhere: the group header shares a
    // notification with the directory's end, the next header with a block's end.
    engine.downloadLogger();
    deliver(Concat({meter.directory, meter.groups[3][0], meter.groups[3][1], meter.groups[3][2],
                    meter.groups[2][0], meter.groups[2][1]}));
    EXPECT_EQ(events.directories.size(), 1u);
    ASSERT_EQ(events.groups.size(), 2u);
    EXPECT_EQ(events.groups[1].points.size(), 1u);
}

TEST_F(LoggerTest, DirectoryEntryOutsideADownloadListsNothing) {
    deliver(DirectoryEntry(1, 1, 2));
    EXPECT_TRUE(events.directories.empty());
    EXPECT_TRUE(events.commands.empty());
    // The stray entry is dropped so that it cannot hold up the frames behind it.
    EXPECT_EQ(engine.frameText().find("a0aa"), std::string::npos);
}

TEST_F(LoggerTest, GroupWithoutADownloadGoesToTheSingleTransferList) {
    meter.groups[5] = {GroupHeader(2, 2), DataBlock(1, {{1.0f, 0}}), DataBlock(2, {{2.0f, 1}})};
    events.unanswered.push_back(groupRequestBytes(5));  // the meter sends it on its own
    run(100);
    ASSERT_EQ(events.transfers.size(), 1u);
    ASSERT_EQ(events.transfers[0].points.size(), 2u);
    EXPECT_EQ(events.transfers[0].points[0].index, 0);
    EXPECT_EQ(events.transfers[0].points[1].value, 2.0);
    EXPECT_TRUE(download.loggerRecords().empty());
    EXPECT_TRUE(events.groups.empty());

    // The next such group replaces the list.
    meter.groups[6] = {GroupHeader(2, 1), DataBlock(1, {{3.0f, 0}})};
    events.unanswered.push_back(groupRequestBytes(6));
    run(100);
    ASSERT_EQ(download.singleTransferRecords().size(), 1u);
    EXPECT_EQ(download.singleTransferRecords()[0].value, 3.0);
}

TEST_F(LoggerTest, GroupHeaderStopsLiveRecordingOnceItsFirstBlockArrives) {
    engine.setRecording(true);
    deliver(GroupHeader(2, 2));
    EXPECT_FALSE(engine.recording());
    EXPECT_TRUE(engine.logger().logger_active);
    deliver(DataBlock(1, {{1.0f, 0}}));
    run(logger::LoggerDownload::kBlockWaitMs + 100);  // block 2 never comes
    EXPECT_FALSE(engine.logger().logger_active);
    EXPECT_FALSE(engine.recording());
}

TEST_F(LoggerTest, GroupHeaderWithoutABlockWasNoGroupAndRecordingGoesOn) {
    // Corrupted bytes that read as a group header while recording.
    engine.setRecording(true);
    deliver(GroupHeader(2, 3));
    EXPECT_FALSE(engine.recording()) << "readings wait while the block loop runs";
    run(logger::LoggerDownload::kBlockWaitMs + 100);
    EXPECT_TRUE(engine.recording());

    // A Stop in between is what the user wants: nothing resumes.
    deliver(GroupHeader(2, 3));
    engine.setRecording(false);
    run(logger::LoggerDownload::kBlockWaitMs + 100);
    EXPECT_FALSE(engine.recording());
}

// What the program learns of `recording`: every change, in order, with why.
TEST_F(LoggerTest, RecordingChangesAreAnnouncedForHeldAndDownloadedGroups) {
    using Change = protocol::RecordingChange;
    const auto announced = [this] {
        std::vector<std::pair<bool, Change>> out;
        for (const protocol::RecordingStateEvent& e : events.recording_states)
            out.emplace_back(e.recording, e.change);
        events.recording_states.clear();
        return out;
    };
    engine.setRecording(true);
    deliver(GroupHeader(2, 3));  // no block follows: no group after all
    run(logger::LoggerDownload::kBlockWaitMs + 100);
    EXPECT_EQ(announced(), (std::vector<std::pair<bool, Change>>{{true, Change::Requested},
                                                                 {false, Change::HeldForGroup},
                                                                 {true, Change::Resumed}}));

    deliver(GroupHeader(2, 2));  // a real group: its first block ends the hold
    deliver(DataBlock(1, {{1.0f, 0}}));
    EXPECT_EQ(announced(), (std::vector<std::pair<bool, Change>>{{false, Change::HeldForGroup},
                                                                 {false, Change::LoggerGroup}}));
    run(logger::LoggerDownload::kBlockWaitMs + 100);

    // A group of a download stops the live windows even with recording off.
    meter.directory = DirectoryEntry(1, 1, 2);
    meter.groups[1] = {GroupHeader(2, 1), DataBlock(1, {{1.0f, 0}})};
    ASSERT_TRUE(engine.downloadLogger());
    run(5000);
    ASSERT_EQ(events.groups.size(), 1u);
    EXPECT_EQ(announced(), (std::vector<std::pair<bool, Change>>{{false, Change::LoggerGroup}}));
}

TEST_F(LoggerTest, WrongStartDateIsReportedOncePerBlock) {
    meter.groups[1] = {GroupHeader(2, 2, Clock{0x20, 0x00, 0x00, 0x09, 0x30, 0x05}),
                       DataBlock(1, {{1.0f, 0}, {1.0f, 1}}), DataBlock(2, {{1.0f, 2}})};
    events.unanswered.push_back(groupRequestBytes(1));
    run(100);
    EXPECT_EQ(events.messages,
              std::vector<std::string>(2, "The datatime is wrong, Please check and change!"));
    ASSERT_EQ(events.transfers.size(), 1u);
    EXPECT_EQ(events.transfers[0].points[2].time, "10/9/2010 10:10:12");
}

TEST_F(LoggerTest, BlockHeadOutOfSequenceIsDiscardedWithItsBody) {
    deliver(GroupHeader(2, 2));
    ASSERT_EQ(engine.logger().block_index, 0);
    deliver(DataBlock(2, {{9.0f, 0}}));  // block 2 while block 1 is expected
    EXPECT_EQ(engine.logger().block_index, 0);
    EXPECT_TRUE(engine.logger().awaiting_block_header);
    deliver(DataBlock(1, {{1.0f, 0}}));
    EXPECT_EQ(engine.logger().block_index, 1);
    deliver(Concat({Bytes{0x11, 0x22}, DataBlock(2, {{2.0f, 1}})}));  // junk before the head
    ASSERT_EQ(events.transfers.size(), 1u);
    ASSERT_EQ(events.transfers[0].points.size(), 2u);
    EXPECT_EQ(events.transfers[0].points[0].value, 1.0);
    EXPECT_EQ(events.transfers[0].points[1].value, 2.0);
    EXPECT_FALSE(engine.logger().logger_active);
}

TEST_F(LoggerTest, MeasurementFramesWaitWhileABlockLoopRuns) {
    deliver(GroupHeader(2, 2));
    const Bytes basic = {0xA0, 0x80};
    deliver(basic);
    EXPECT_TRUE(engine.logger().logger_active);
    EXPECT_EQ(engine.readChunk(), 1000);
}

TEST_F(ThreeGroups, NewDownloadRecoversFromOneCutShortInsideABlock) {
    meter.groups[3][1].resize(20);  // the meter goes silent inside group 3's first block
    engine.downloadLogger();
    run(3000);
    ASSERT_TRUE(engine.logger().logger_active);
    meter.groups[3] = {GroupHeader(16, 1), DataBlock(1, {{1.0f, 0}})};
    ASSERT_TRUE(engine.downloadLogger());
    EXPECT_FALSE(engine.logger().logger_active);
    run(5000);
    EXPECT_EQ(events.groups.size(), 3u);
    EXPECT_EQ(events.done, 1);
}

TEST_F(ThreeGroups, TransferTimeOutInsideABlockLetsMeasurementFramesThrough) {
    meter.groups[3][2].resize(12);  // silent inside group 3's second block
    engine.downloadLogger();
    run(3000);
    ASSERT_TRUE(engine.logger().logger_active);
    ASSERT_EQ(download.loggerRecords().size(), 2u);  // the first block's records
    download.onTransferTimedOut();
    EXPECT_FALSE(engine.logger().logger_active);
    EXPECT_TRUE(download.loggerRecords().empty());  // the partial group is dropped
    ASSERT_EQ(events.stops.size(), 1u);
    EXPECT_EQ(events.stops[0].reason, logger::LoggerStop::DataStopped);
    EXPECT_THAT(addresses(events.stops[0].not_fetched), ElementsAre(3, 2, 1));
    deliver(Bytes{0xA2, 0xA2});  // the meter talks again: frames are handled
    EXPECT_EQ(engine.displayMode(), 10);
}

TEST_F(ThreeGroups, CancelKeepsTheFetchedGroupsAndEndsTheExchange) {
    meter.groups[2][1].resize(12);  // group 2 is inside its block when the user cancels
    engine.downloadLogger();
    run(600);
    ASSERT_EQ(events.groups.size(), 1u);
    ASSERT_TRUE(engine.logger().logger_active);
    ASSERT_TRUE(engine.cancelLoggerDownload());

    EXPECT_EQ(events.commands.back(), kEndBytes);
    ASSERT_EQ(events.stops.size(), 1u);
    EXPECT_EQ(events.stops[0].reason, logger::LoggerStop::Cancelled);
    EXPECT_TRUE(events.stops[0].directory_received);
    EXPECT_THAT(addresses(events.stops[0].not_fetched), ElementsAre(2, 1));
    EXPECT_EQ(download.loggerRecords().size(), 3u);  // group 3's points, group 2's dropped
    EXPECT_FALSE(engine.logger().logger_active);
    EXPECT_EQ(engine.logger().expected_bytes, 0);

    // Nothing more is requested, a second cancel has nothing to end, and
    // measurement frames are decoded again.
    const std::size_t sent_count = events.commands.size();
    run(10000);
    EXPECT_EQ(events.commands.size(), sent_count);
    EXPECT_FALSE(engine.cancelLoggerDownload());
    deliver(Bytes{0xA2, 0xA2});
    EXPECT_EQ(engine.displayMode(), 10);
    EXPECT_EQ(events.done, 0);
}

TEST_F(ThreeGroups, CancelAfterTheLastGroupSendsTheEndAtOnce) {
    engine.downloadLogger();
    run(1200);  // every group fetched; the end command waits half a second
    ASSERT_EQ(events.groups.size(), 3u);
    ASSERT_NE(events.commands.back(), kEndBytes);
    EXPECT_TRUE(engine.cancelLoggerDownload());
    EXPECT_EQ(events.commands.back(), kEndBytes);
    EXPECT_EQ(events.done, 1);
    EXPECT_TRUE(events.stops.empty());
}

TEST_F(LoggerTest, CancelBeforeTheDirectoryNamesNoGroups) {
    EXPECT_FALSE(engine.cancelLoggerDownload());  // nothing under way
    EXPECT_TRUE(events.commands.empty());
    engine.downloadLogger();
    ASSERT_TRUE(engine.cancelLoggerDownload());
    ASSERT_EQ(events.stops.size(), 1u);
    EXPECT_FALSE(events.stops[0].directory_received);
    EXPECT_TRUE(events.stops[0].not_fetched.empty());
    EXPECT_THAT(events.commands, ElementsAre(kDirectoryRequestBytes, kEndBytes));
}

TEST_F(LoggerTest, ABlockLoopThatGetsNoBlockEndsAndReadingsAreDecodedAgain) {
    // Corrupted bytes that read as a group header, then only live frames.
    deliver(GroupHeader(2, 3));
    ASSERT_TRUE(engine.logger().logger_active);
    run(logger::LoggerDownload::kBlockWaitMs - 100);
    EXPECT_TRUE(engine.logger().logger_active) << "a slow meter gets its time";
    run(200);
    EXPECT_FALSE(engine.logger().logger_active);
    deliver(Bytes{0xA2, 0xA2});  // frames are handled again
    EXPECT_EQ(engine.displayMode(), 10);
}

TEST_F(LoggerTest, GroupBeforeTheDirectoryIsListedIsNoDownloadGroup) {
    engine.downloadLogger();  // directory requested, no entry yet
    meter.groups[4] = {GroupHeader(2, 1), DataBlock(1, {{1.0f, 0}})};
    events.unanswered.push_back(groupRequestBytes(4));
    run(100);
    EXPECT_TRUE(events.groups.empty());
    ASSERT_EQ(events.transfers.size(), 1u);
    EXPECT_EQ(download.groupsRemaining(), 0);
}

}  // namespace
}  // namespace md::test
