// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/record_feed.h"

#include "cli/cli_common.h"

namespace md::cli {

RecordFeed::RecordFeed(recordings::MeterRecorder& recorder, RecordSaving& saving,
                       const recordings::LinkFlags& flags, std::function<void()> on_started)
    : recorder_(recorder), saving_(saving), flags_(flags), on_started_(std::move(on_started)) {}

void RecordFeed::onEvent(const events::EngineEvent& event) {
    if (const auto* state = std::get_if<protocol::RecordingStateEvent>(&event)) {
        if (recorder_.onRecordingState(*state)) {
            EmitJsonLine({{"event", "recording"},
                          {"state", "stopped"},
                          {"why", "the meter sent a logger group"}});
        }
        saving_.saveFinished();
        return;
    }
    const auto* reading = std::get_if<protocol::ReadingEvent>(&event);
    if (reading == nullptr) {
        return;
    }
    live_readings_ += reading->live ? 1 : 0;
    recorder_.apply(*reading);
    saving_.saveFinished();
    // Real Time Start as soon as data arrives; the engine appends from the
    // next live frame on.
    if (!started_ && flags_.receiving()) {
        started_ = true;
        recorder_.set().start();
        EmitJsonLine({{"event", "recording"}, {"state", "started"}});
        if (on_started_) {
            on_started_();
        }
    }
}

}  // namespace md::cli
