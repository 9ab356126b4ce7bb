// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli logger: downloads the meter's data logger through the dongle
// and saves every group as a recording, plus the directory as groups.json.
#include "cli/cli_common.h"
#include "cli/link_session.h"
#include "cli/logger_files.h"
#include "sim/simulator_transport.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QTimer>

#include <iostream>
#include <optional>

namespace md::cli {

namespace {

// Connecting takes about six seconds; readings must arrive well within this.
constexpr int kFirstReadingWithinMs = 20000;

struct LoggerOptions {
    LinkOptions link;
    std::string mac;
    std::string out;
    double idle_seconds = 12;
};

// Follows the download's signals: saves each group as it arrives, prints a
// progress line per block, and ends the event loop when the download is over
// or has stalled.
class LoggerRun {
  public:
    LoggerRun(md::io::MeterLink& link, LoggerFiles& files, int idle_ms)
        : link_(link), files_(files) {
        idle_.setSingleShot(true);
        idle_.setInterval(idle_ms);
        QObject::connect(&idle_, &QTimer::timeout, [this] { fail("the meter stopped answering"); });
        QTimer::singleShot(kFirstReadingWithinMs, &idle_, [this] {
            if (!requested_)
                fail("no readings arrived from the meter");
        });
        QObject::connect(&link, &md::io::MeterLink::engineEvent,
                         [this](const md::events::EngineEvent& event) { onEvent(event); });
        QObject::connect(&link, &md::io::MeterLink::linkLost,
                         [this] { fail("the link to the meter was lost"); });
        QObject::connect(&link, &md::io::MeterLink::portClosed,
                         [this](const QString& reason) { fail(reason.toStdString()); });
    }

    bool done() const { return done_; }
    const std::optional<std::string>& error() const { return error_; }

  private:
    void onEvent(const md::events::EngineEvent& event) {
        std::visit(md::events::Overloaded{
                       [this](const md::protocol::ReadingEvent&) { startDownload(); },
                       [this](const md::events::LoggerStartedEvent&) { started_ = true; },
                       [this](const md::logger::LoggerDirectoryEvent& e) { onDirectory(e); },
                       [this](const md::protocol::LoggerProgress& p) { onProgress(p); },
                       [this](const md::logger::LoggerGroupEvent& e) { onGroup(e); },
                       [this](const md::events::LoggerDoneEvent&) { finish(); },
                       [this](const md::logger::LoggerStoppedEvent& e) { onStopped(e); },
                       // The meter's word on a group (its date is wrong...): told as the
                       // desktop program's box tells it.
                       [](const md::events::MessageEvent& e) {
                           std::cerr << "logger: " << e.text << '\n';
                       },
                       // Not part of a download.
                       [](const md::events::ScopeModeEvent&) {},
                       [](const md::events::WaveformBlockEvent&) {},
                       [](const md::events::MeterCommandEvent&) {},
                       [](const md::logger::LoggerTransferEvent& e) {
                           std::cerr << "logger: the meter sent a group by itself ("
                                     << e.points.size() << " points); it is not saved\n";
                       },
                       [](const md::protocol::RecordingStateEvent&) {},
                   },
                   event);
    }

    // The download needs readings arriving; the first one starts it.
    void startDownload() {
        if (requested_)
            return;
        requested_ = true;
        std::cerr << "logger: requesting the directory\n";
        link_.downloadLogger();
        idle_.start();
    }

    void onDirectory(const md::logger::LoggerDirectoryEvent& event) {
        idle_.start();
        entries_ = event.entries;
        remaining_ = entries_.size();
        files_.writeDirectory(entries_);
        std::cerr << "logger: " << entries_.size() << " group(s) in the directory\n";
        if (entries_.empty())
            finish();
    }

    void onProgress(const md::protocol::LoggerProgress& progress) {
        idle_.start();
        if (progress.bar != md::protocol::ProgressBar::Blocks || progress.reset || remaining_ == 0)
            return;
        std::cerr << "logger: group " << entries_[remaining_ - 1].record_address << " ("
                  << entries_.size() - remaining_ + 1 << " of " << entries_.size() << "), block "
                  << progress.position << "/" << progress.range << '\n';
    }

    void onGroup(const md::logger::LoggerGroupEvent& event) {
        idle_.start();
        if (remaining_ == 0)
            return;
        const logger::LoggerListData& entry = entries_[--remaining_];
        const auto path = files_.saveGroup(entry, event.points);
        files_.writeDirectory(entries_);
        std::cerr << "logger: saved " << path.string() << " (" << event.points.size()
                  << " points)\n";
    }

    void onStopped(const md::logger::LoggerStoppedEvent& event) {
        fail(event.reason == md::logger::LoggerStop::NoAnswer
                 ? "the meter did not answer the group request"
                 : "the meter stopped sending during the transfer");
    }

    void finish() {
        if (done_ || error_)
            return;
        done_ = true;
        QCoreApplication::quit();
    }

    void fail(const std::string& reason) {
        if (done_ || error_)
            return;
        std::string text = reason;
        if (!started_) {
            text += "; the download did not start";
        } else if (entries_.empty()) {
            text += "; the directory was not received";
        } else if (remaining_ > 0) {
            text += "; groups not fetched (record address):";
            for (std::size_t i = remaining_; i-- > 0;)
                text += " " + std::to_string(entries_[i].record_address);
        }
        error_ = text;
        QCoreApplication::quit();
    }

    md::io::MeterLink& link_;
    LoggerFiles& files_;
    QTimer idle_;
    bool requested_ = false;
    bool started_ = false;
    bool done_ = false;
    std::optional<std::string> error_;
    std::vector<logger::LoggerListData> entries_;
    std::size_t remaining_ = 0;  // groups of the directory not fetched yet
};

void RunLogger(LoggerOptions options) {
    options.mac = LinkSession::resolveMac(options.link, options.mac);
    LoggerFiles files(options.out);

    LinkSession session(options.link);
    md::io::MeterLink& link = session.link();
    if (options.link.demo) {
        md::sim::SimulatorOptions simulator;
        simulator.scenario = "logger";
        link.useTransport(md::sim::SimulatorTransportFactory(simulator));
    }
    LoggerRun run(link, files, static_cast<int>(options.idle_seconds * 1000));
    session.runConnectedTo(options.mac);
    if (run.error())
        throw Failure("logger download failed: " + *run.error());
    if (!run.done())
        throw Failure("logger download interrupted");
    std::cerr << "logger: download complete\n";
}

}  // namespace

void RegisterLoggerCommand(CLI::App& app) {
    auto options = std::make_shared<LoggerOptions>();
    CLI::App* logger = app.add_subcommand(
        "logger", "Download the meter's data logger and save each group as a recording");
    AddLinkOptions(*logger, options->link, 0);
    logger->add_option("--mac,--address", options->mac, "The meter's address aa:bb:cc:dd:ee:ff");
    logger->add_option("--out", options->out, "Folder for the recordings and groups.json")
        ->required();
    logger
        ->add_option("--idle", options->idle_seconds,
                     "Seconds without progress after which the download counts as stalled")
        ->check(CLI::Range(1.0, 3600.0))
        ->capture_default_str();
    logger->callback([options] { RunLogger(*options); });
}

}  // namespace md::cli
