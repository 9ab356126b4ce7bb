// SPDX-License-Identifier: GPL-3.0-or-later
// The same events from a meter, through the desktop program (its meter
// station and recording windows) and through meterdesk-cli record (its
// record feed and saving): both record the same points and stop, or go on,
// at the same logger group.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <vector>

#include "../recordings/recording_events.h"
#include "app/recordings/recording_windows.h"
#include "cli/record_feed.h"
#include "cli/record_output.h"
#include "cli/record_saving.h"
#include "core/recordings/journal_store.h"
#include "core/recordings/mlog_archive.h"
#include "frame_fixture.h"
#include "io/meter_link.h"

namespace md::test {
namespace {

using protocol::RecordingChange;
using protocol::RecordingStateEvent;

events::EngineEvent Live(float value, bool append) {
    protocol::ReadingEvent event;
    event.live = true;
    event.append = append;
    event.reading.function = "VDC";
    event.reading.unit = "V";
    event.reading.value = value;
    event.reading.ol_value = 600;
    event.time_text = "18/12/26 9:0:0";
    return event;
}

// meterdesk-cli record's side, with a link whose data arrives and whose
// Start is unanswered as the case says.
struct CliRecord {
    explicit CliRecord(const std::filesystem::path& folder, bool start_pending)
        : store(folder, "cli"),
          recorder(flags, store, {}),
          output(folder / "cli.mLog"),
          saving(recorder.set(), recorder.journalsInUse(), output),
          feed(recorder, saving, flags, {}) {
        flags.start_pending_ = start_pending;
    }
    FakeFlags flags;
    recordings::DirectoryJournalStore store;
    recordings::MeterRecorder recorder;
    cli::RecordOutput output;
    cli::RecordSaving saving;
    cli::RecordFeed feed;
};

// Points and whether it is live, of each recording.
struct Outcome {
    std::size_t points = 0;
    bool live = false;
    bool operator==(const Outcome&) const = default;
    friend void PrintTo(const Outcome& outcome, std::ostream* out) {
        *out << outcome.points << " points, " << (outcome.live ? "live" : "stopped");
    }
};

class BothProgramsRecordTest : public FrameFixture {};

TEST_F(BothProgramsRecordTest, ALoggerGroupEndsRecordingInBothUnlessAStartIsUnanswered) {
    struct Case {
        const char* name;
        bool start_pending;
        std::vector<events::EngineEvent> events;
        Outcome expected;
    };
    const RecordingStateEvent group{false, RecordingChange::LoggerGroup};
    const RecordingStateEvent started{true, RecordingChange::Requested};
    const Case cases[] = {
        {"the group stops recording",
         false,
         {Live(1, false), started, Live(2, true), Live(3, true), Live(4, true), group,
          Live(5, false), Live(6, false)},
         {3, false}},
        {"an unanswered Start keeps it on",
         true,
         {Live(1, false), started, Live(2, true), Live(3, true), group, started, Live(4, true),
          Live(5, true)},
         {4, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFrame(false);
        io::MeterLink& link = frame_->station().link();
        // The desktop program's recording is on before the first event (no
        // Start without a meter behind the link: Ctrl+N's window records the
        // same); its Start is unanswered when the case says so.
        frame_->recordings().newRecording();
        if (c.start_pending) {
            link.requestRecording(true);
        }
        QTemporaryDir cli_folder;
        CliRecord cli(cli_folder.path().toStdString(), c.start_pending);

        for (const events::EngineEvent& event : c.events) {
            emit link.engineEvent(event);
            cli.feed.onEvent(event);
        }

        const auto& desktop = frame_->recordings().recordings().recordings();
        ASSERT_EQ(desktop.size(), 1u);
        const Outcome desktop_outcome{desktop.front()->doc.list0().size(),
                                      desktop.front()->view.live};
        EXPECT_EQ(desktop_outcome, c.expected);
        // The command saves a recording once it stopped; one still live stays.
        const auto& in_memory = cli.recorder.set().recordings();
        Outcome cli_outcome;
        if (in_memory.empty()) {
            ASSERT_EQ(cli.output.saved(), 1);
            cli_outcome.points =
                recordings::LoadMlogFile(cli_folder.filePath("cli.mLog").toStdString())
                    .list0()
                    .size();
        } else {
            ASSERT_EQ(in_memory.size(), 1u);
            cli_outcome = {in_memory.front()->doc.list0().size(), in_memory.front()->view.live};
        }
        EXPECT_EQ(cli_outcome, desktop_outcome);
        frame_.reset();
    }
}

}  // namespace
}  // namespace md::test
