#pragma once

#include "recordings/recording_set.h"

#include <string>
#include <vector>

namespace md::test {

// The main-frame flags, as plain values a test can set.
struct FakeFlags : LinkFlags {
    bool receiving_ = true;
    bool recording_ = false;
    bool receiving() const override { return receiving_; }
    bool recording() const override { return recording_; }
    void setRecording(bool on) override { recording_ = on; }
};

// Records what the model told the windows, one short text per call.
struct EventLog : RecordingsObserver {
    std::vector<std::string> events;
    std::vector<YRange> y_ranges;

    void onRecordingOpened(const Recording& r) override { Add("opened " + r.title); }
    void onRecordingClosed(RecordingId id) override { Add("closed " + std::to_string(id)); }
    void onTitleChanged(const Recording& r) override { Add("title " + r.title); }
    void onRowAdded(const Recording&, const DataRow& row) override { Add("row " + row.id); }
    void onRowsReset(const Recording& r) override { Add("rows " + std::to_string(r.rows.size())); }
    void onSummaryChanged(const Recording&) override { Add("summary"); }
    void onYRangeSet(const Recording&, YRange range) override {
        y_ranges.push_back(range);
        Add("y-range");
    }
    void onGraphReset(const Recording&) override { Add("graph-reset"); }
    void onPointAppended(const Recording&) override { Add("appended"); }
    void onGraphRepaint(const Recording&) override { Add("repaint"); }
    void onActivate(const Recording&) override { Add("activate"); }

    void Add(std::string text) { events.push_back(std::move(text)); }
    bool Saw(const std::string& text) const {
        for (const auto& e : events) {
            if (e == text) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace md::test
