// SPDX-License-Identifier: GPL-3.0-or-later
// Twenty-four hours of simulated meter traffic in well under a minute: the
// meter session the program runs (dongle link, engine, logger, watchdog),
// reconnecting, live recording and its journals, all sans-IO in virtual time, against a simulated
// dongle that drops and corrupts bytes, falls silent and ends connections.
#include "../resident_memory.h"
#include "core/link/reconnect_schedule.h"
#include "core/recordings/journal.h"
#include "core/recordings/journal_keeper.h"
#include "core/recordings/mlog_archive.h"
#include "core/recordings/recording_set.h"
#include "core/run/live_run.h"
#include "core/run/run_join.h"
#include "core/session/meter_session.h"
#include "sim/simulated_dongle.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <memory>
#include <sstream>

namespace md::sim {
namespace {

constexpr std::int64_t kTickMs = 20;  // the simulated dongle sends in steps of this
constexpr std::int64_t kHourMs = 3600 * 1000;

// Journals kept in memory.
struct MemoryJournals : recordings::JournalStore {
    struct File : recordings::JournalFile {
        std::string text;
        bool append(std::string_view records) override {
            text += records;
            return true;
        }
    };
    std::map<recordings::RecordingId, File*> files;
    std::unique_ptr<recordings::JournalFile> create(recordings::RecordingId id) override {
        auto file = std::make_unique<File>();
        files[id] = file.get();
        return file;
    }
    void remove(recordings::RecordingId id) override { files.erase(id); }
};

// Counts the recordings the restart rule opened (each drops the reading that
// changed the function) and the ones a full recording continued in.
struct Openings : recordings::RecordingsObserver {
    int opened = 0;
    int continued = 0;
    std::vector<std::size_t> full_sizes;  // the points of each recording when it continued
    void onRecordingOpened(const recordings::Recording&) override { ++opened; }
    void onContinued(const recordings::Recording& full, const recordings::Recording&) override {
        ++continued;
        full_sizes.push_back(full.doc.list0().size());
    }
};

// The desktop program's meter session and main frame, without threads: the
// session gets the bytes when the simulated dongle sends them and its tick
// when its next deadline falls due, as the link thread runs it.
class Soak : public session::SessionSink, public recordings::LinkFlags {
  public:
    explicit Soak(SimulatorOptions options) : dongle_(std::move(options)) {
        set_.addObserver(keeper_);
        set_.addObserver(openings_);
        set_.addObserver(live_run_);
    }

    // SessionSink
    void writeToLink(std::span<const std::uint8_t> packet) override {
        dongle_.receive(packet, now_);
    }
    void onEngineEvent(events::EngineEvent event) override {
        if (const auto* reading = std::get_if<protocol::ReadingEvent>(&event)) {
            onReading(*reading);
        }
    }
    void onLinkEvent(events::LinkEvent event) override {
        if (std::holds_alternative<events::LinkLostEvent>(event)) {
            schedule_.onLost(now_);
        }
    }

    // The readings go to the recordings as the main frame hands them over.
    void onReading(const protocol::ReadingEvent& event) {
        if (schedule_.onData()) {
            ++reconnects;
        }
        if (event.live && recording()) {
            ++live_readings_while_recording;
        }
        set_.apply(event);
        if (!started_ && receiving()) {
            started_ = true;
            live_run_.begin();
            set_.start();
        }
    }

    // LinkFlags: on one thread a request is taken at once.
    bool receiving() const override { return session_.receiving(); }
    bool recording() const override { return session_.engine().recording(); }
    void requestRecording(bool on) override { session_.requestRecording(on); }

    void connect() {
        session_.startDongle();
        connect_due_ = now_ + 500;
    }

    void runFor(std::int64_t ms) {
        for (const std::int64_t end = now_ + ms; now_ < end; now_ += kTickMs) {
            const Bytes bytes = dongle_.tick(now_);
            if (!bytes.empty()) {
                session_.receive(bytes, now_);
            }
            if (const std::optional<std::int64_t> due = session_.nextDeadline();
                due && *due <= now_) {
                session_.tick(now_);
            }
            if (connect_due_ && now_ >= *connect_due_) {
                connect_due_.reset();
                session_.connect(dongle_.options().mac, now_);
            }
            if (schedule_.tick(now_)) {
                ++attempts;
                connect();
            }
            if (now_ % 1000 == 0) {
                keeper_.syncJournals();
            }
        }
    }

    std::size_t recordedPoints() const {
        std::size_t points = 0;
        for (const auto& recording : set_.recordings()) {
            points += recording->doc.list0().size();
        }
        return points;
    }

    SimulatedDongle dongle_;
    session::MeterSession session_{*this, session::LinkKind::Dongle};
    link::ReconnectSchedule schedule_;
    recordings::RecordingSet set_{*this};
    MemoryJournals journals_;
    recordings::JournalKeeper keeper_{journals_};
    Openings openings_;
    run::LiveRun live_run_;
    std::int64_t now_ = 0;
    std::optional<std::int64_t> connect_due_;
    bool started_ = false;
    int attempts = 0;
    int reconnects = 0;
    std::size_t live_readings_while_recording = 0;
};

// A day of one kind of trouble.
struct FaultProfile {
    const char* name;
    double stall_after_s;       // silence this long into every connection ...
    double stall_for_s;         // ... lasting this long
    double disconnect_after_s;  // the link drops this long into every connection
    int min_reconnects;
};

// Silences of 30 s, each taken for a lost link, end every connection before
// its drop; short silences the watchdog rides out and a link that drops every
// 25 minutes.
const FaultProfile kProfiles[] = {
    {"LongSilenceEveryHalfHour", 1800, 30, 7200, 40},
    {"LinkDropEvery25Minutes", 600, 2.5, 1500, 50},
};

void PrintTo(const FaultProfile& profile, std::ostream* out) {
    *out << profile.name;
}

class Soak24h : public testing::TestWithParam<FaultProfile> {};

TEST_P(Soak24h, LosesNothingTheRulesDoNotName) {
    const FaultProfile& profile = GetParam();
    SimulatorOptions options;
    options.mode = protocol::DisplayMode::Basic;
    options.rate_hz = 2;
    options.drop = 2e-5;
    options.corrupt = 2e-5;
    options.stall_after_s = profile.stall_after_s;
    options.stall_for_s = profile.stall_for_s;
    options.disconnect_after_s = profile.disconnect_after_s;
    options.seed = 7;
    Soak soak(options);
    soak.connect();

    std::vector<double> resident_by_hour;
    std::vector<std::size_t> buffers_by_hour;
    for (int hour = 0; hour < 24; ++hour) {
        soak.runFor(kHourMs);
        resident_by_hour.push_back(md::test::ResidentMb());
        buffers_by_hour.push_back(soak.session_.dongle().received().size() +
                                  soak.session_.engine().frameText().size());
    }

    // About 2 readings a second for 24 hours, in recordings of at most 20000.
    const std::size_t recorded = soak.recordedPoints();
    EXPECT_GT(recorded, 165000u);
    // A recording goes on in a new one exactly when it is full; the ones the
    // restart rule closed early hold fewer points (so the continuations are
    // not simply the recorded points over 20000).
    EXPECT_EQ(soak.openings_.full_sizes,
              std::vector<std::size_t>(soak.openings_.full_sizes.size(),
                                       recordings::RecordingSet::kMaxLivePoints));
    for (const auto& recording : soak.set_.recordings()) {
        EXPECT_LE(recording->doc.list0().size(), recordings::RecordingSet::kMaxLivePoints);
    }
    EXPECT_GE(soak.reconnects, profile.min_reconnects);
    std::cout << "readings recorded " << recorded << ", recordings "
              << soak.set_.recordings().size() << ", reconnect attempts " << soak.attempts
              << ", reconnects " << soak.reconnects << ", resident " << resident_by_hour.front()
              << " -> " << resident_by_hour.back() << " MB\n";

    // Every live reading decoded while recording became a point, except the
    // one that each change of function drops (the restart rule); a corrupted
    // byte can change a frame's function.
    const int restarts = soak.openings_.opened - 1 - soak.openings_.continued;
    EXPECT_EQ(recorded + static_cast<std::size_t>(restarts), soak.live_readings_while_recording);

    // The received bytes and the frame text stay small; memory grows with the points
    // only (some 7200 an hour, each about a kilobyte with its data-list row
    // and its journal text, which this test keeps in memory).
    for (std::size_t size : buffers_by_hour) {
        EXPECT_LT(size, 8192u);
    }
    // Containers that double their capacity make single hours jump; the
    // average after the first hour is what would show a leak.
    if (md::test::kResidentSizeIsMeaningful) {
        for (std::size_t hour = 2; hour < resident_by_hour.size(); ++hour) {
            EXPECT_LT(resident_by_hour[hour] - resident_by_hour[hour - 1], 12.0) << "hour " << hour;
        }
        const double hours_after_first = static_cast<double>(resident_by_hour.size() - 1);
        EXPECT_LT((resident_by_hour.back() - resident_by_hour.front()) / hours_after_first, 6.0);
    }

    // Each journal replays to exactly the recording it was kept for.
    for (const auto& recording : soak.set_.recordings()) {
        const auto file = soak.journals_.files.find(recording->id);
        ASSERT_NE(file, soak.journals_.files.end()) << recording->title;
        std::istringstream in(file->second->text);
        const recordings::RecoveredJournal replayed = recordings::ReadJournal(in);
        EXPECT_FALSE(replayed.torn);
        EXPECT_EQ(recordings::WriteMlog(replayed.doc), recordings::WriteMlog(recording->doc))
            << recording->title;
    }
}

// The run holds exactly the recorded points, in order: their number, the
// first and last time texts, every value bit for bit and where it came from.
void ExpectRunOfRecordings(const run::Run& run,
                           const std::vector<std::unique_ptr<recordings::Recording>>& all) {
    std::size_t index = 0;
    for (const auto& recording : all) {
        for (const recordings::CObData& point : recording->doc.list0()) {
            ASSERT_LT(index, run.size());
            ASSERT_EQ(std::bit_cast<std::uint64_t>(run.store().value(index)),
                      std::bit_cast<std::uint64_t>(point.value))
                << "point " << index;
            ASSERT_EQ(run.labelOf(index).unit, point.unit) << "point " << index;
            ASSERT_EQ(run.sources()[run.originOf(index).source].name, recording->title);
            ++index;
        }
    }
    ASSERT_EQ(run.size(), index);
    EXPECT_EQ(run.timeText(0), all.front()->doc.list0().front().time);
    EXPECT_EQ(run.timeText(index - 1), all.back()->doc.list0().back().time);
}

TEST(Soak24hRun, TheContinuationsJoinedAreEveryRecordedReadingInOrder) {
    SimulatorOptions options;
    options.mode = protocol::DisplayMode::Basic;
    options.rate_hz = 2;
    options.stall_after_s = 1800;
    options.stall_for_s = 30;
    options.disconnect_after_s = 7200;
    options.seed = 11;
    Soak soak(options);
    soak.connect();
    soak.runFor(24 * kHourMs);

    const auto& all = soak.set_.recordings();
    ASSERT_GE(soak.openings_.continued, 8) << "a day makes continuations";
    ASSERT_GE(soak.reconnects, 10);
    ExpectRunOfRecordings(soak.live_run_.run(), all);
    EXPECT_EQ(soak.live_run_.refusedPoints(), 0u);

    // The same recordings read as a set of files join to the same run.
    std::vector<run::NamedRecording> files;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        files.push_back({(*it)->title, &(*it)->doc});
    }
    ExpectRunOfRecordings(run::JoinRecordings(files).run, all);
}

INSTANTIATE_TEST_SUITE_P(Faults, Soak24h, testing::ValuesIn(kProfiles),
                         [](const testing::TestParamInfo<FaultProfile>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace md::sim
