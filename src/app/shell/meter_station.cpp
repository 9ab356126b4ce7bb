// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/meter_station.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "app/display/left_dlg.h"
#include "app/link/adapter_power.h"
#include "app/logger/logger_downloads.h"
#include "app/scope/osc_list.h"
#include "app/scope/scope_windows.h"
#include "app/shell/status_panes.h"
#include "core/logger/logger_events.h"
#include "io/link_reconnector.h"
#include "io/meter_link.h"

namespace md::shell {
MeterStation::MeterStation(io::MeterLink* link, const QString& journal_directory,
                           const Views& views, QObject* parent)
    : QObject(parent),
      link_(link),
      flags_(*link),
      views_(views),
      journal_store_(QFile::encodeName(journal_directory).toStdString(),
                     recordings::JournalPrefix("meterdesk", QCoreApplication::applicationPid())),
      recorder_(flags_, journal_store_,
                [this](const recordings::JournalNotice& notice) { emit journalNotice(notice); }),
      status_(new LinkStatusPane) {
    link_->setParent(this);
    auto* journal_sync = new QTimer(this);
    connect(journal_sync, &QTimer::timeout, this, [this] { recorder_.journals().syncJournals(); });
    journal_sync->start(recordings::JournalKeeper::kSyncMs);

    scope_ = new scope_ui::ScopeWindows(&views_.window, views_.scope_placement, this);
    connect(scope_, &scope_ui::ScopeWindows::memoryChanged, this, [this](int slot) {
        views_.memory_panel.setSlotPicture(scope_->store()[slot].info.capture_type, slot);
    });
    connect(&views_.memory_panel, &scope_ui::COSCList::slotClicked, scope_,
            &scope_ui::ScopeWindows::showSlot);
    connect(scope_, &scope_ui::ScopeWindows::message, this,
            [this](const QString& text) { emit message(text, QString()); });

    logger_downloads_ =
        new logger_ui::LoggerDownloads(views_.logger_list, &views_.window, views_.dialogs, this);
    connect(logger_downloads_, &logger_ui::LoggerDownloads::cancelRequested, link_,
            &io::MeterLink::cancelLoggerDownload);
    connect(logger_downloads_, &logger_ui::LoggerDownloads::runningChanged, this,
            &MeterStation::loggerAvailabilityChanged);
    connect(logger_downloads_, &logger_ui::LoggerDownloads::message, this, &MeterStation::message);
    connect(logger_downloads_, &logger_ui::LoggerDownloads::status, this,
            [this](const QString& text) { emit statusMessage(text, kStatusMessageMs); });

    connectLink();
    connectReconnector();
}

MeterStation::~MeterStation() = default;

void MeterStation::connectLink() {
    connect(link_, &io::MeterLink::engineEvent, this, &MeterStation::onEngineEvent);
    connect(link_, &io::MeterLink::linkLost, this, [this] {
        status_->setNoData();
        logger_downloads_->onLinkLost();
        emit loggerAvailabilityChanged();
    });
    // The first loss since start: the no-meter display, the memory panel hidden.
    connect(link_, &io::MeterLink::noSignalFirstTime, this, [this] {
        views_.panel.setWaveformMemoryPanelVisible(false);
        views_.panel.setNoMeterState();
    });
    // An unplugged dongle is not one of the program's message boxes; the status
    // bar tells it without interrupting the user.
    connect(link_, &io::MeterLink::portClosed, this, [this](const QString& reason) {
        emit statusMessage(reason, kStatusMessageMs);
        status_->setNotConnected();
    });
    connect(link_, &io::MeterLink::connected, this, [this] {
        adapter_question_asked_ = false;
        status_->setConnected(link_->address(), link_->adapter());
    });
}

void MeterStation::connectReconnector() {
    reconnector_ = new io::LinkReconnector(*link_, this);
    // The user answering the switch-on question is not interrupted.
    reconnector_->setAllowed([this] { return !switch_on_open_; });
    // Each stays until the link is back or the next attempt starts.
    connect(reconnector_, &io::LinkReconnector::attemptStarted, this,
            [this](int attempt) { emit statusMessage(reconnectingText(attempt), 0); });
    connect(reconnector_, &io::LinkReconnector::attemptFailed, this,
            [this](int attempt, const QString& why, bool adapter_off) {
                emit statusMessage(QStringLiteral("%1: %2").arg(reconnectingText(attempt), why), 0);
                if (adapter_off) {
                    // Asked once the reconnector's own call has returned.
                    QTimer::singleShot(0, this, [this, why] { offerToSwitchAdapterOn(why); });
                }
            });
    connect(reconnector_, &io::LinkReconnector::reconnected, this, [this] {
        adapter_question_asked_ = false;
        emit statusMessage(QStringLiteral("Reconnected to %1").arg(link_->address().toUpper()),
                           kStatusMessageMs);
    });
}

void MeterStation::allowReconnectWhile(std::function<bool()> allowed) {
    reconnector_->setAllowed(
        [this, allowed = std::move(allowed)] { return !switch_on_open_ && allowed(); });
}

void MeterStation::setReconnecting(bool on) {
    reconnector_->setEnabled(on);
}

QString MeterStation::reconnectingText(int attempt) const {
    const QString mac = link_->address().toUpper();
    const QString through = link_->adapter().isEmpty()
                                ? QString()
                                : QStringLiteral(" through %1").arg(link_->adapter());
    return QStringLiteral("Reconnecting to %1%2 (attempt %3)").arg(mac, through).arg(attempt);
}

void MeterStation::offerToSwitchAdapterOn(const QString& why) {
    if (adapter_question_asked_ || link_->adapter().isEmpty()) {
        return;
    }
    adapter_question_asked_ = true;
    switch_on_open_ = true;
    link_ui::OfferToSwitchOn(
        &views_.window, QStringLiteral("Bluetooth"), link_->adapter(), why,
        [this](bool switched_on) {
            switch_on_open_ = false;
            if (switched_on) {
                emit statusMessage(QStringLiteral("%1 is switched on: the next attempt follows.")
                                       .arg(link_->adapter()),
                                   0);
            }
        });
}

bool MeterStation::canDownloadLogger() const {
    return link_->receiving() && !logger_downloads_->running();
}

void MeterStation::scanStarted() {
    status_->setNotConnected();
}

void MeterStation::close() {
    link_->close();
}

// Where the engine's events reach the program.
void MeterStation::onEngineEvent(const events::EngineEvent& event) {
    const auto to_logger = [this, &event](const auto&) { logger_downloads_->onEvent(event); };
    std::visit(
        events::Overloaded{
            [this](const protocol::ReadingEvent& decoded) {
                status_->dataArrived();
                views_.panel.applyReading(decoded);
                emit reading(decoded);
                emit loggerAvailabilityChanged();  // follows `receiving`
            },
            [this](const events::MessageEvent& text) {
                // A logger group's impossible start date is an error.
                const bool date_wrong = text.text == logger::kDateTimeWrongMessage;
                emit message(QString::fromStdString(text.text),
                             date_wrong ? QStringLiteral("error") : QString());
            },
            [this](const events::ScopeModeEvent& scope) {
                views_.panel.enterScopeMode(scope.dial_position, scope.dial_changed);
            },
            [this](const events::WaveformBlockEvent& block) {
                status_->dataArrived();
                scope_->onWaveformBlock(block.text);
            },
            [this](const protocol::RecordingStateEvent& state) {
                recorder_.onRecordingState(state);
                emit recordingState(state);
            },
            [](const events::MeterCommandEvent&) {},
            [&to_logger](const protocol::LoggerProgress& progress) { to_logger(progress); },
            [&to_logger](const events::LoggerStartedEvent& started) { to_logger(started); },
            [&to_logger](const logger::LoggerDirectoryEvent& directory) { to_logger(directory); },
            [&to_logger](const logger::LoggerGroupEvent& group) { to_logger(group); },
            [&to_logger](const events::LoggerDoneEvent& done) { to_logger(done); },
            [&to_logger](const logger::LoggerTransferEvent& transfer) { to_logger(transfer); },
            [&to_logger](const logger::LoggerStoppedEvent& stopped) { to_logger(stopped); },
        },
        event);
}

}  // namespace md::shell
