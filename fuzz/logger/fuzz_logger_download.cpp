// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary meter bytes through the dispatcher with a logger download under
// way. Byte 0 picks the notification size (1..64), byte 1 the milliseconds
// that pass after each notification (0..255, so retries and scheduled steps
// run); the rest is the meter's byte stream. A download command is repeated
// whenever the stream holds the text "DL" (in bytes), so that downloads cut
// short meet new ones.
#include "core/logger/logger_download.h"
#include "core/protocol/meter_engine.h"

#include <cstddef>
#include <cstdint>

namespace {

class CheckingObserver : public md::protocol::EngineObserver, public md::logger::LoggerObserver {
  public:
    void onReading(const md::protocol::ReadingEvent&) override {}
    void onMessage(const std::string& text) override {
        if (text.empty())
            __builtin_trap();
    }
    void onScopeMode(int, bool) override {}
    void onWaveformBlock(const std::string&) override {}
    void onCommand(const md::protocol::MeterCommand& bytes) override {
        if (!((bytes[0] == 0xB0 && bytes[3] == 0xB1) || (bytes[0] == 0xF3 && bytes[3] == 0xF4)))
            __builtin_trap();
    }
    void onLoggerDirectory(const md::logger::LoggerDirectoryEvent& event) override {
        if (event.entries.size() > 255)
            __builtin_trap();
    }
    void onLoggerProgress(const md::protocol::LoggerProgress& p) override {
        if (p.bar != md::protocol::ProgressBar::Blocks &&
            p.bar != md::protocol::ProgressBar::Groups)
            __builtin_trap();
        if (p.position < 0 || p.position > p.range)
            __builtin_trap();
    }
    void onLoggerGroup(const md::logger::LoggerGroupEvent& event) override {
        for (const md::recordings::CObData& point : event.points)
            if (point.index != event.record_address || point.time.empty())
                __builtin_trap();
    }
    void onLoggerTransfer(const md::logger::LoggerTransferEvent& event) override {
        for (const md::recordings::CObData& point : event.points)
            if (point.index != 0)
                __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t chunk = (data[0] & 0x3F) + 1;
    const std::int64_t step_ms = data[1];
    CheckingObserver observer;
    md::protocol::MeterEngine engine(observer);
    md::logger::LoggerDownload download(engine, observer, [] { return true; });
    std::int64_t now = 0;
    engine.tick(now);
    engine.downloadLogger();
    for (std::size_t at = 2; at < size; at += chunk) {
        const std::size_t n = std::min(chunk, size - at);
        engine.appendNotification(data + at, n);
        for (std::size_t k = at; k + 1 < at + n; ++k)
            if (data[k] == 'D' && data[k + 1] == 'L')
                engine.downloadLogger();
        now += step_ms;
        engine.tick(now);
        if (engine.frameText().size() > md::protocol::MeterEngine::kMaxFrameText)
            __builtin_trap();
        if (download.groupsRemaining() < 0 ||
            download.groupsRemaining() > static_cast<int>(download.groupList().size()))
            __builtin_trap();
    }
    return 0;
}
