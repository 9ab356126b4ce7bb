// The main frame's side of the data logger: "Download Multimeter Logger",
// the "Logger List" pane filled by the download, and a chosen group (or a
// group the meter sends by itself) loaded into the logger recording.
#include <QAction>

#include <type_traits>
#include <variant>

#include "app/logger/logger_list.h"
#include "app/recordings/recording_windows.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "io/meter_link.h"

namespace md::shell {

void CMainFrame::connectLogger() {
    // The download itself says when it starts (the meter may not be able to:
    // no data, or oscilloscope mode).
    connect(commands_->action(cmd::kDownloadLogger), &QAction::triggered, link_,
            &io::MeterLink::downloadLogger);
    connect(logger_list_, &logger_ui::CLoggerList::groupChosen, this,
            [this](int address) { recordings_->loadPoints(logger_records_, address); });
    connect(link_, &io::MeterLink::linkLost, this, [this] {
        downloading_ = false;
        updateLoggerCommand();
    });
    updateLoggerCommand();
}

void CMainFrame::updateLoggerCommand() {
    commands_->action(cmd::kDownloadLogger)->setEnabled(link_->receiving() && !downloading_);
}

void CMainFrame::onLoggerEvent(const events::EngineEvent& event) {
    std::visit(
        [this](const auto& e) {
            using Event = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<Event, events::LoggerStartedEvent>) {
                // A new download empties the list and the records first.
                downloading_ = true;
                logger_list_->clearRows();
                logger_records_.clear();
            } else if constexpr (std::is_same_v<Event, logger::LoggerGroupEvent>) {
                logger_list_->appendRow(e.row);
                logger_records_.insert(logger_records_.end(), e.points.begin(), e.points.end());
            } else if constexpr (std::is_same_v<Event, events::LoggerDoneEvent> ||
                                 std::is_same_v<Event, events::LoggerRetriesExhaustedEvent>) {
                downloading_ = false;
            } else if constexpr (std::is_same_v<Event, logger::LoggerTransferEvent>) {
                recordings_->loadPoints(e.points, 0);  // a group the meter sent by itself
            }
        },
        event);
    updateLoggerCommand();
}

}  // namespace md::shell
