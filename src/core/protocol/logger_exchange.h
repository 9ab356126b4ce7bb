// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine's side of the data logger download. The dispatcher recognises the
// logger frames and runs the block loop (block heads, acknowledges, progress);
// the content of the frames and the sequencing of the groups belong to the
// exchange that is attached to the engine (md::LoggerDownload in src/core/logger).

#include "core/protocol/meter_events.h"

#include <cstdint>
#include <string_view>

namespace md::protocol {

// Asks the meter for the next data block of the current group; also sent
// after a group header.
inline constexpr MeterCommand kBlockAcknowledge{0xF3, 0x00, 0x01, 0xF4};

class LoggerExchange {
  public:
    virtual ~LoggerExchange() = default;

    // The download command; false when its preconditions do not hold.
    virtual bool downloadLogger() = 0;
    // Ends a download under way before its last group; false when none runs.
    virtual bool cancelDownload() = 0;
    // Runs the timers and the scheduled steps that are due at `now_ms`.
    virtual void tick(std::int64_t now_ms) = 0;

    // A group header is at the front of the frame text: the retry timer stops.
    virtual void stopRetryTimer() = 0;
    // The 52 characters of a group header; returns the group's block count.
    virtual int onGroupHeader(std::string_view header) = 0;
    // The first 52 characters of the directory while it was requested and no
    // entry has been seen yet.
    // NOLINTNEXTLINE(readability-identifier-naming): the design's name
    virtual void DecodeDirectoryEntry(std::string_view entry) = 0;
    // The frame text holds the whole directory (or a stray entry arrived).
    virtual void onDirectoryComplete() = 0;
    // A complete data block body (its head removed) with `record_count` records.
    virtual void onGroupBlock(std::string_view text, int record_count) = 0;
    // The last block of the group was handled.
    virtual void onGroupComplete() = 0;
};

}  // namespace md::protocol
