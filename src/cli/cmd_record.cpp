// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli record: connects to a meter, starts live recording and saves
// what was recorded when the time is up (--seconds, counted from the start of
// recording) or the process is asked to stop (Ctrl+C, SIGTERM, SIGHUP). A
// change of function opens a new recording and saved readings go to their
// statistics recording, as in the desktop program; a recording that reaches
// its point limit goes on in the next one. Each recording is saved as soon as
// it can no longer grow and the rest at the end (RecordSaving), the first as
// --out and the others beside it with a number (RecordOutput). Until then
// each recording is journaled beside --out, so a crash loses nothing
// ("meterdesk-cli recover").
#include "cli/cli_common.h"
#include "cli/link_session.h"
#include "cli/record_feed.h"
#include "cli/record_output.h"
#include "cli/record_saving.h"
#include "core/recordings/journal_files.h"
#include "core/recordings/journal_keeper.h"
#include "core/recordings/meter_recorder.h"
#include "core/recordings/recording_set.h"
#include "io/meter_link_flags.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

namespace md::cli {
namespace {

struct RecordOptions {
    LinkOptions link;  // its `seconds` count from the start of recording
    std::string mac;
    std::string out;
    double connect_timeout = 30;  // seconds until the first reading
    bool overwrite = false;       // replace an earlier run of the --out name
    bool journal = true;          // without one, a crash loses what is not saved
};

// Reports a full recording going on in the next one.
struct ContinuationPrinter : recordings::RecordingsObserver {
    void onContinued(const recordings::Recording& full,
                     const recordings::Recording& next) override {
        EmitJsonLine({{"event", "recording"},
                      {"state", "continued"},
                      {"full", full.title},
                      {"next", next.title},
                      {"points", full.doc.list0().size()}});
    }
};

// The journal's notices as JSON lines. A journal that cannot be made ends the
// run unless journals were turned off: recording on for hours unprotected,
// unasked, is worse than stopping at once.
struct JournalNotices {
    std::string not_created;  // why the run ended

    void operator()(const recordings::JournalNotice& notice) {
        using Kind = recordings::JournalNotice::Kind;
        EmitJsonLine({{"event", notice.kind == Kind::CaughtUp ? "journal" : "warning"},
                      {"message", notice.message}});
        if (notice.kind == Kind::NotCreated && not_created.empty()) {
            not_created = notice.message;
            QCoreApplication::quit();
        }
    }
};

void RunRecord(RecordOptions options) {
    const std::filesystem::path out(options.out);
    if (out.filename().empty() || out.stem().empty()) {
        throw InputError("--out needs a file name: " + options.out);
    }
    RecordOutput output(out);
    output.check(options.overwrite);
    options.mac = LinkSession::resolveMac(options.link, options.mac);

    // The session itself runs until stopped; the recording time starts with
    // the recording.
    const double record_seconds = options.link.seconds;
    options.link.seconds = 0;
    LinkSession session(options.link);
    md::io::MeterLink& link = session.link();
    md::io::MeterLinkFlags flags(link);
    recordings::DirectoryJournalStore journal_files(
        output.folder(), recordings::JournalPrefix(out.stem().string(), ::getpid()));
    JournalNotices journal_notices;
    // The recording rules of the desktop program, from the same core object.
    recordings::MeterRecorder recorder(flags, journal_files, std::ref(journal_notices),
                                       options.journal);
    recordings::RecordingSet& set = recorder.set();
    recordings::JournalKeeper& journals = recorder.journals();
    RecordSaving saving(set, recorder.journalsInUse(), output);
    ContinuationPrinter continuations;
    set.addObserver(continuations);
    // A power cut loses at most the last second of a journal; points that
    // waited for space are written as soon as the disk takes them.
    QTimer journal_sync;
    QObject::connect(&journal_sync, &QTimer::timeout, [&journals] { journals.syncJournals(); });
    journal_sync.start(recordings::JournalKeeper::kSyncMs);

    bool timed_out = false;
    RecordFeed feed(recorder, saving, flags, [&link, record_seconds] {
        if (record_seconds > 0) {
            QTimer::singleShot(static_cast<int>(record_seconds * 1000), &link,
                               [] { QCoreApplication::quit(); });
        }
    });
    QTimer::singleShot(static_cast<int>(options.connect_timeout * 1000), &link, [&] {
        if (!feed.started()) {
            timed_out = true;
            QCoreApplication::quit();
        }
    });
    session.reportLinkEvents(true);
    QObject::connect(&link, &md::io::MeterLink::engineEvent,
                     [&feed](const md::events::EngineEvent& event) { feed.onEvent(event); });

    session.runConnectedTo(options.mac);
    if (timed_out) {
        std::ostringstream text;
        text << "no readings from the meter within " << options.connect_timeout
             << " s of the start (--connect-timeout): is it on and in range?";
        throw Failure(text.str());
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const std::size_t points = saving.pointsRecorded();
    EmitOrderedJsonLine({{"event", "summary"},
                         {"live_readings_received", feed.liveReadings()},
                         {"points_recorded", points},
                         {"reconnects", std::max(session.connects() - 1, 0)},
                         {"peak_rss_mb", static_cast<double>(usage.ru_maxrss) / 1024.0}});
    saving.saveAll();
    if (!journal_notices.not_created.empty()) {
        throw Failure(journal_notices.not_created +
                      "\nthe recording ended, as it would have gone on unprotected against a "
                      "crash (--no-journal records without journals)");
    }
    if (output.saved() == 0) {
        throw Failure("nothing was recorded: no live reading arrived after the recording started");
    }
}

}  // namespace

void RegisterRecordCommand(CLI::App& app) {
    auto options = std::make_shared<RecordOptions>();
    CLI::App* command = app.add_subcommand(
        "record", "Connect to a meter, record live readings and save them as .mLog files");
    AddLinkOptions(*command, options->link, 0);
    AddReconnectOption(*command, options->link);
    command->add_option("--mac,--address", options->mac, "The meter's address aa:bb:cc:dd:ee:ff");
    command->add_option("--out", options->out, "Recording file to write (.mLog)")->required();
    command->add_flag("--overwrite", options->overwrite,
                      "Replace a recording of the --out name and its numbered continuations");
    command->add_flag_callback(
        "--no-journal", [options] { options->journal = false; },
        "Record without journals: a crash loses what was not saved yet");
    command
        ->add_option("--connect-timeout", options->connect_timeout,
                     "Seconds to wait for the first reading before giving up")
        ->check(CLI::Range(1.0, 1e6))
        ->capture_default_str();
    command->callback([options] { RunRecord(*options); });
}

}  // namespace md::cli
