// SPDX-License-Identifier: GPL-3.0-or-later
// The recording rules both programs take from MeterRecorder: the desktop
// program's recording windows and meterdesk-cli record hold one each.
#include "core/recordings/meter_recorder.h"
#include "recording_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace md {
namespace {

struct NoJournals : recordings::JournalStore {
    struct File : recordings::JournalFile {
        std::size_t points = 0;
        bool append(std::string_view records) override {
            points += records.starts_with("P\t") || records.find("\nP\t") != records.npos;
            return true;
        }
    };
    File* last = nullptr;
    std::unique_ptr<recordings::JournalFile> create(recordings::RecordingId) override {
        auto file = std::make_unique<File>();
        last = file.get();
        return file;
    }
    void remove(recordings::RecordingId) override {}
};

protocol::ReadingEvent LiveFrame() {
    protocol::ReadingEvent event;
    event.live = true;
    event.append = true;
    event.reading.function = "VDC";
    event.reading.unit = "V";
    event.reading.value = 1.5f;
    event.reading.ol_value = 600;
    event.time_text = "18/12/26 8:0:0";
    return event;
}

bool AnyLive(const recordings::RecordingSet& set) {
    for (const auto& recording : set.recordings()) {
        if (recording->view.live) {
            return true;
        }
    }
    return false;
}

// A logger group the meter sends ends live recording, unless the Start the
// user asked for is still unanswered; the points recorded stay journaled.
TEST(MeterRecorder, ALoggerGroupEndsLiveRecordingUnlessAStartIsUnanswered) {
    const protocol::RecordingStateEvent group{false, protocol::RecordingChange::LoggerGroup};
    for (const bool start_pending : {false, true}) {
        SCOPED_TRACE(start_pending);
        test::FakeFlags flags;
        NoJournals files;
        recordings::MeterRecorder recorder(flags, files, {});
        recorder.set().start();
        recorder.apply(LiveFrame());
        ASSERT_EQ(recorder.set().recordings().front()->doc.list0().size(), 1u);
        ASSERT_NE(files.last, nullptr);
        EXPECT_EQ(files.last->points, 1u);

        flags.start_pending_ = start_pending;
        EXPECT_EQ(recorder.onRecordingState(group), !start_pending);
        EXPECT_EQ(AnyLive(recorder.set()), start_pending);
        // Other changes of the recording state leave it to the engine.
        EXPECT_FALSE(recorder.onRecordingState({false, protocol::RecordingChange::Requested}));
    }
}

TEST(MeterRecorder, ARecorderWithoutJournalsWritesNone) {
    test::FakeFlags flags;
    NoJournals files;
    recordings::MeterRecorder recorder(flags, files, {}, false);
    recorder.set().start();
    recorder.apply(LiveFrame());
    EXPECT_EQ(recorder.set().recordings().front()->doc.list0().size(), 1u);
    EXPECT_EQ(files.last, nullptr);
    EXPECT_EQ(recorder.journalsInUse(), nullptr);
}

}  // namespace
}  // namespace md
