// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/recording_set.h"

#include <string>
#include <vector>

namespace md::test {

// The main-frame flags, as plain values a test can set.
struct FakeFlags : recordings::LinkFlags {
    bool receiving_ = true;
    bool recording_ = false;
    bool start_pending_ = false;
    bool receiving() const override { return receiving_; }
    bool recording() const override { return recording_; }
    void requestRecording(bool on) override { recording_ = on; }
    bool startPending() const override { return start_pending_; }
};

// Records what the model told the windows, one short text per call.
struct EventLog : recordings::RecordingsObserver {
    std::vector<std::string> events;
    std::vector<recordings::YRange> y_ranges;

    void onRecordingOpened(const recordings::Recording& r) override { add("opened " + r.title); }
    void onRecordingClosed(recordings::RecordingId id) override {
        add("closed " + std::to_string(id));
    }
    void onTitleChanged(const recordings::Recording& r) override { add("title " + r.title); }
    void onRowAdded(const recordings::Recording&, const recordings::DataRow& row) override {
        add("row " + row.id);
    }
    void onRowsReset(const recordings::Recording& r) override {
        add("rows " + std::to_string(r.rows.size()));
    }
    void onSummaryChanged(const recordings::Recording&) override { add("summary"); }
    void onYRangeSet(const recordings::Recording&, recordings::YRange range) override {
        y_ranges.push_back(range);
        add("y-range");
    }
    void onGraphReset(const recordings::Recording&) override { add("graph-reset"); }
    void onPointAppended(const recordings::Recording&) override { add("appended"); }
    void onGraphRepaint(const recordings::Recording&) override { add("repaint"); }
    void onActivate(const recordings::Recording&) override { add("activate"); }
    void onContinued(const recordings::Recording& full,
                     const recordings::Recording& next) override {
        add("continued " + full.title + " in " + next.title);
    }

    void add(std::string text) { events.push_back(std::move(text)); }
    bool saw(const std::string& text) const {
        for (const auto& e : events) {
            if (e == text) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace md::test
