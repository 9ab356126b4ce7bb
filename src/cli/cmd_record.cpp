// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli record: connects to a meter, starts live recording and saves
// what was recorded when the time is up (--seconds, counted from the start of
// recording) or the process is asked to stop (Ctrl+C, SIGTERM). A change of function opens a new
// recording and saved readings go to their statistics recording, as in the desktop program; every
// recording with points is saved, the first as --out and the others beside it
// with a number; a recording that reaches its point limit goes on in the next
// numbered file. Until then each recording is journaled beside --out, so a
// crash loses nothing ("meterdesk-cli recover").
#include "cli/cli_common.h"
#include "cli/link_session.h"
#include "core/recordings/journal_files.h"
#include "core/recordings/journal_keeper.h"
#include "core/recordings/mlog_archive.h"
#include "core/recordings/recording_set.h"
#include "io/meter_link_flags.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <sstream>

namespace md::cli {
namespace {

// Discovery runs this long before the connect, as a user would wait in the
// "Scan Device" dialog.
constexpr int kConnectAfterMs = 1000;

struct RecordOptions {
    LinkOptions link;  // its `seconds` count from the start of recording
    std::string mac;
    std::string out;
    double connect_timeout = 30;  // seconds until the first reading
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

// --out for the first recording with points, "<stem>-2<ext>", "<stem>-3<ext>", ... after it.
std::string NumberedPath(const std::filesystem::path& out, int number) {
    if (number == 1) {
        return out.string();
    }
    std::filesystem::path numbered = out;
    numbered.replace_filename(out.stem().string() + "-" + std::to_string(number) +
                              out.extension().string());
    return numbered.string();
}

bool HasPoints(const recordings::Recording& recording) {
    for (const auto& points : recording.doc.point_lists) {
        if (!points.empty()) {
            return true;
        }
    }
    return false;
}

// Saves every recording with points and closes it (which removes its journal);
// a recording that cannot be saved keeps its journal for `recover`. Returns
// how many were saved.
int SaveAll(recordings::RecordingSet& set, const std::filesystem::path& out) {
    set.stop();
    int number = 0;
    std::string failures;
    std::vector<recordings::RecordingId> saved;
    for (const auto& recording : set.recordings()) {
        if (!HasPoints(*recording)) {
            continue;
        }
        const std::string path = NumberedPath(out, ++number);
        try {
            recordings::SaveMlogFile(recording->doc, path);
        } catch (const std::runtime_error& error) {
            failures += std::string(failures.empty() ? "" : "\n") + error.what();
            continue;
        }
        saved.push_back(recording->id);
        EmitJsonLine({{"event", "saved"},
                      {"file", path},
                      {"kind", recording->view.statistics_view ? "statistics" : "live"},
                      {"points", recording->doc.list0().size()},
                      {"sub_points", recording->doc.point_lists[1].size()},
                      {"function", recording->doc.list0().empty()
                                       ? std::string()
                                       : recording->doc.list0().front().function}});
    }
    for (recordings::RecordingId id : saved) {
        set.close(id);
    }
    if (!failures.empty()) {
        throw Failure(failures + "\n(the journals of the unsaved recordings are kept)");
    }
    return number;
}

void RunRecord(RecordOptions options) {
    options.mac = LinkSession::resolveMac(options.link, options.mac);
    const std::filesystem::path out(options.out);
    if (out.filename().empty() || out.stem().empty()) {
        throw InputError("--out needs a file name: " + options.out);
    }

    // The session itself runs until stopped; the recording time starts with
    // the recording.
    const double record_seconds = options.link.seconds;
    options.link.seconds = 0;
    LinkSession session(options.link);
    md::io::MeterLink& link = session.link();
    md::io::MeterLinkFlags flags(link);
    recordings::RecordingSet set(flags);
    const std::filesystem::path journal_dir =
        out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
    recordings::DirectoryJournalStore journals(
        journal_dir, recordings::JournalPrefix(out.stem().string(), ::getpid()));
    recordings::JournalKeeper keeper(journals, [](const std::string& message) {
        EmitJsonLine({{"event", "warning"}, {"message", message}});
    });
    set.addObserver(keeper);
    ContinuationPrinter continuations;
    set.addObserver(continuations);
    // A power cut loses at most the last second of a journal.
    QTimer journal_sync;
    QObject::connect(&journal_sync, &QTimer::timeout, [&keeper] { keeper.syncJournals(); });
    journal_sync.start(1000);

    bool started = false;
    bool timed_out = false;
    std::uint64_t live_readings = 0;
    int connects = 0;
    QTimer::singleShot(static_cast<int>(options.connect_timeout * 1000), &link, [&] {
        if (!started) {
            timed_out = true;
            QCoreApplication::quit();
        }
    });
    QObject::connect(&link, &md::io::MeterLink::connected, [&connects, &session] {
        ++connects;
        EmitOrderedJsonLine(session.linkEvent("connected"));
    });
    QObject::connect(&link, &md::io::MeterLink::linkLost,
                     [&session] { EmitOrderedJsonLine(session.linkEvent("lost")); });
    if (md::io::LinkReconnector* reconnector = session.reconnector()) {
        QObject::connect(reconnector, &md::io::LinkReconnector::attemptStarted,
                         [&session](int attempt, const QString&) {
                             nlohmann::ordered_json line = session.linkEvent("reconnecting");
                             line["attempt"] = attempt;
                             EmitOrderedJsonLine(line);
                         });
    }
    QObject::connect(&link, &md::io::MeterLink::engineEvent,
                     [&](const md::events::EngineEvent& event) {
                         const auto* reading = std::get_if<md::protocol::ReadingEvent>(&event);
                         if (reading == nullptr)
                             return;
                         live_readings += reading->live ? 1 : 0;
                         set.apply(*reading);
                         // Real Time Start as soon as data arrives; the engine
                         // appends from the next live frame on.
                         if (!started && link.receiving()) {
                             started = true;
                             set.start();
                             EmitJsonLine({{"event", "recording"}, {"state", "started"}});
                             if (record_seconds > 0) {
                                 QTimer::singleShot(static_cast<int>(record_seconds * 1000), &link,
                                                    [] { QCoreApplication::quit(); });
                             }
                         }
                     });

    session.start();
    link.startDiscovery();
    const QString mac = QString::fromStdString(options.mac);
    QTimer::singleShot(kConnectAfterMs, &link, [&link, mac] { link.connectTo(mac); });
    session.run();
    if (timed_out) {
        std::ostringstream text;
        text << "no readings from the meter within " << options.connect_timeout
             << " s of the start (--connect-timeout): is it on and in range?";
        throw Failure(text.str());
    }
    std::size_t points = 0;
    for (const auto& recording : set.recordings()) {
        points += recording->doc.list0().size();
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    EmitOrderedJsonLine({{"event", "summary"},
                         {"live_readings_received", live_readings},
                         {"points_recorded", points},
                         {"reconnects", std::max(connects - 1, 0)},
                         {"peak_rss_mb", static_cast<double>(usage.ru_maxrss) / 1024.0}});
    if (SaveAll(set, out) == 0) {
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
    command
        ->add_option("--connect-timeout", options->connect_timeout,
                     "Seconds to wait for the first reading before giving up")
        ->check(CLI::Range(1.0, 1e6))
        ->capture_default_str();
    command->callback([options] { RunRecord(*options); });
}

}  // namespace md::cli
