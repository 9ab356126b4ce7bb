// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/link_events.h"

#include "core/events/engine_event.h"

namespace md::cli {

LinkEvents::LinkEvents(md::io::MeterLink& link, md::io::LinkReconnector* reconnector, Printer print)
    : print_(std::move(print)) {
    QObject::connect(&link, &md::io::MeterLink::engineEvent,
                     [this](const md::events::EngineEvent& event) {
                         if (md::events::FromMeter(event)) {
                             up();
                         }
                     });
    QObject::connect(&link, &md::io::MeterLink::linkLost, [this] { down(); });
    // The port itself went: said at once, and the link with it.
    QObject::connect(&link, &md::io::MeterLink::portClosed, [this](const QString& reason) {
        print_({{"state", "closed"}, {"reason", reason.toStdString()}});
        down();
    });
    if (reconnector == nullptr) {
        return;
    }
    QObject::connect(reconnector, &md::io::LinkReconnector::attemptStarted,
                     [this](int attempt, const QString&) {
                         print_({{"state", "reconnecting"}, {"attempt", attempt}});
                     });
    QObject::connect(
        reconnector, &md::io::LinkReconnector::attemptFailed,
        [this](int attempt, const QString& why, bool) {
            print_({{"state", "failed"}, {"attempt", attempt}, {"reason", why.toStdString()}});
        });
}

void LinkEvents::up() {
    if (state_ != State::Up) {
        state_ = State::Up;
        ++connects_;
        print_({{"state", "connected"}});
    }
}

void LinkEvents::down() {
    if (state_ == State::Up) {
        state_ = State::Down;
        print_({{"state", "lost"}});
    } else if (state_ == State::NotYet && !first_failure_told_) {
        // The connect steps went out, but the meter never answered.
        first_failure_told_ = true;
        print_({{"state", "failed"}, {"reason", "The meter did not answer."}});
    }
}

}  // namespace md::cli
