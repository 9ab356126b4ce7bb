// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

#include "core/events/engine_event.h"
#include "core/recordings/journal_files.h"
#include "core/recordings/meter_recorder.h"
#include "io/meter_link_flags.h"

class QWidget;

namespace md::display {
class CLeftDlg;
}  // namespace md::display

namespace md::io {
class LinkReconnector;
class MeterLink;
}  // namespace md::io

namespace md::logger_ui {
class CLoggerList;
class LoggerDownloads;
}  // namespace md::logger_ui

namespace md::recordings_ui {
class RecordingDialogs;
}  // namespace md::recordings_ui

namespace md::scope_ui {
class COSCList;
class ScopeWindows;
}  // namespace md::scope_ui

namespace md::shell {

class LinkStatusPane;

// Everything about one meter the program talks to: its link (which knows the
// port or adapter and the meter's address), the reconnect and its questions,
// the state of the link as the status bar shows it, the meter's recorder
// (recordings, journals and recording rules), its logger downloads and its
// scope captures. What the meter sends reaches its panel, status and stores
// here; what belongs to the whole window (messages, status lines, the
// recording windows) leaves as signals.
class MeterStation : public QObject {
    Q_OBJECT
  public:
    // Where the station shows the meter: its panel with the memory panel on
    // it, the logger list, the window its questions and scope windows belong
    // to, where a live capture's window goes, and the dialogs of the
    // recording windows (asked each time: tests replace them).
    struct Views {
        display::CLeftDlg& panel;
        scope_ui::COSCList& memory_panel;
        logger_ui::CLoggerList& logger_list;
        QWidget& window;
        std::function<QRect()> scope_placement;
        std::function<recordings_ui::RecordingDialogs&()> dialogs;
    };

    // The station takes `link` over; journals of the meter's unsaved
    // recordings are kept in `journal_directory`.
    MeterStation(io::MeterLink* link, const QString& journal_directory, const Views& views,
                 QObject* parent = nullptr);
    ~MeterStation() override;

    io::MeterLink& link() const { return *link_; }
    io::LinkReconnector& reconnector() const { return *reconnector_; }
    recordings::MeterRecorder& recorder() { return recorder_; }
    LinkStatusPane* status() const { return status_; }
    logger_ui::LoggerDownloads& loggerDownloads() const { return *logger_downloads_; }
    scope_ui::ScopeWindows& scope() const { return *scope_; }

    // Whether "Download Multimeter Logger" can start: readings arrive and no
    // download runs.
    bool canDownloadLogger() const;
    // "Reconnect Automatically".
    void setReconnecting(bool on);
    // The reconnect waits while `allowed` says no (the user choosing a
    // device), as it does while the switch-on question is open.
    void allowReconnectWhile(std::function<bool()> allowed);
    // A scan restarts the dongle, which ends any connection.
    void scanStarted();
    // The port first (its reader ends), then the link thread.
    void close();

  signals:
    // A decoded frame of the meter's, after its panel and status took it.
    void reading(const md::protocol::ReadingEvent& event);
    // The link announced `recording`; the recorder has applied its rules.
    void recordingState(const md::protocol::RecordingStateEvent& state);
    // A message box for the user; `caption` empty: the program's title.
    void message(const QString& text, const QString& caption);
    // A line for the status bar, for `timeout_ms` (0: until the next one).
    void statusMessage(const QString& text, int timeout_ms);
    // A journal fell behind, caught up or could not be made.
    void journalNotice(const md::recordings::JournalNotice& notice);
    // Readings started or stopped, or a logger download started or ended.
    void loggerAvailabilityChanged();

  private:
    void connectLink();
    void connectReconnector();
    void onEngineEvent(const events::EngineEvent& event);
    // "Reconnecting to C4:... through hci0 (attempt 2)".
    QString reconnectingText(int attempt) const;
    // A reconnect found the adapter switched off: asks, once while the link
    // is away, whether to switch it on.
    void offerToSwitchAdapterOn(const QString& why);

    static constexpr int kStatusMessageMs = 15000;

    io::MeterLink* link_;
    io::MeterLinkFlags flags_;
    const Views views_;
    recordings::DirectoryJournalStore journal_store_;
    recordings::MeterRecorder recorder_;
    io::LinkReconnector* reconnector_ = nullptr;
    LinkStatusPane* status_ = nullptr;
    logger_ui::LoggerDownloads* logger_downloads_ = nullptr;
    scope_ui::ScopeWindows* scope_ = nullptr;
    // The switch-on question was asked while the link is away; it is open.
    bool adapter_question_asked_ = false;
    bool switch_on_open_ = false;
};

}  // namespace md::shell
