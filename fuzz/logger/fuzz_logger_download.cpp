// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary meter bytes through a meter session (engine, logger download and
// watchdog as the link thread runs them) with a logger download under way. Byte 0 picks the
// notification size (1..64), byte 1 the milliseconds that pass after each notification (0..255, so
// retries and scheduled steps run); the rest is the meter's byte stream. A download command is
// repeated whenever the stream holds the text "DL" (in bytes), so that downloads cut short meet new
// ones.
#include "core/events/engine_event.h"
#include "core/logger/logger_download.h"
#include "core/protocol/meter_engine.h"
#include "core/session/meter_session.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

// Traps on an event the download can never raise.
void Check(const md::events::EngineEvent& event) {
    if (const auto* message = std::get_if<md::events::MessageEvent>(&event)) {
        if (message->text.empty())
            __builtin_trap();
    } else if (const auto* command = std::get_if<md::events::MeterCommandEvent>(&event)) {
        const md::protocol::MeterCommand& bytes = command->bytes;
        if (!((bytes[0] == 0xB0 && bytes[3] == 0xB1) || (bytes[0] == 0xF3 && bytes[3] == 0xF4)))
            __builtin_trap();
    } else if (const auto* directory = std::get_if<md::logger::LoggerDirectoryEvent>(&event)) {
        if (directory->entries.size() > 255)
            __builtin_trap();
    } else if (const auto* p = std::get_if<md::protocol::LoggerProgress>(&event)) {
        if (p->bar != md::protocol::ProgressBar::Blocks &&
            p->bar != md::protocol::ProgressBar::Groups)
            __builtin_trap();
        if (p->position < 0 || p->position > p->range)
            __builtin_trap();
    } else if (const auto* group = std::get_if<md::logger::LoggerGroupEvent>(&event)) {
        for (const md::recordings::CObData& point : group->points)
            if (point.index != group->record_address || point.time.empty())
                __builtin_trap();
    } else if (const auto* transfer = std::get_if<md::logger::LoggerTransferEvent>(&event)) {
        for (const md::recordings::CObData& point : transfer->points)
            if (point.index != 0)
                __builtin_trap();
    }
}

// The session's events are checked; what it writes to the link goes nowhere.
struct CheckingSink : md::session::SessionSink {
    void writeToLink(std::span<const std::uint8_t>) override {}
    void onEngineEvent(md::events::EngineEvent event) override { Check(event); }
    void onLinkEvent(md::events::LinkEvent) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t chunk = (data[0] & 0x3F) + 1;
    const std::int64_t step_ms = data[1];
    CheckingSink sink;
    md::session::MeterSession session(sink, md::session::LinkKind::Gatt);
    session.replayCapture();
    std::int64_t now = 0;
    session.tick(now);
    session.downloadLogger();
    for (std::size_t at = 2; at < size; at += chunk) {
        const std::size_t n = std::min(chunk, size - at);
        session.receive({data + at, n}, now);
        for (std::size_t k = at; k + 1 < at + n; ++k)
            if (data[k] == 'D' && data[k + 1] == 'L')
                session.downloadLogger();
        now += step_ms;
        session.tick(now);
        if (session.engine().frameText().size() > md::protocol::MeterEngine::kMaxFrameText)
            __builtin_trap();
        const md::logger::LoggerDownload& download = session.logger();
        if (download.groupsRemaining() < 0 ||
            download.groupsRemaining() > static_cast<int>(download.groupList().size()))
            __builtin_trap();
    }
    return 0;
}
