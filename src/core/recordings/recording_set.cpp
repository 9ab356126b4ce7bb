// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/recording_set.h"

#include "core/base/format_text.h"
#include "core/recordings/saved_reading.h"

#include <algorithm>

namespace md::recordings {

namespace {

constexpr double kFlatYSpread = 0.1;

}  // namespace

YRange AutomaticYRange(const Recording& recording) {
    const double spread = recording.view.flat_y_spread;
    return AutomaticYRange(recording.doc.maximum + spread, recording.doc.minimum - spread);
}

RecordingSet::RecordingSet(LinkFlags& flags) : flags_(flags) {}

void RecordingSet::apply(const protocol::ReadingEvent& event) {
    // Recording clamps overloads in the Reading it is given.
    protocol::Reading current = event.reading;
    if (event.append) {
        AppendReading(current, event.time_text);
    } else if (event.saved_kind) {
        StoreSavedReading(*event.saved_kind, event.time_text, current);
    }
}

void RecordingSet::addObserver(RecordingsObserver& observer) {
    observers_.push_back(&observer);
}

void RecordingSet::removeObserver(RecordingsObserver& observer) {
    std::erase(observers_, &observer);
}

Recording* RecordingSet::find(RecordingId id) {
    auto found = std::find_if(recordings_.begin(), recordings_.end(),
                              [id](const auto& recording) { return recording->id == id; });
    return found == recordings_.end() ? nullptr : found->get();
}

const Recording* RecordingSet::find(RecordingId id) const {
    return const_cast<RecordingSet*>(this)->find(id);
}

Recording& RecordingSet::create(bool live) {
    // Untitled recordings are numbered like new documents: "New File1", "New File2", ...
    ++untitled_count_;
    auto recording = std::make_unique<Recording>();
    recording->id = next_id_++;
    recording->title = base::FormatText("New File%d", untitled_count_);
    recording->view.live = live;
    recordings_.push_back(std::move(recording));
    return *recordings_.back();
}

void RecordingSet::announce(const Recording& recording) {
    notify([&](RecordingsObserver& o) { o.onRecordingOpened(recording); });
}

void RecordingSet::start() {
    if (!flags_.receiving()) {
        return;
    }
    announce(create(true));
    flags_.requestRecording(true);
}

bool RecordingSet::stop() {
    bool any_live = false;
    for (auto& recording : recordings_) {
        if (recording->view.live) {
            recording->view.live = false;
            recording->doc.doc_live = false;
            any_live = true;
        }
    }
    if (any_live) {
        flags_.requestRecording(false);
    }
    return any_live;
}

Recording& RecordingSet::newRecording() {
    Recording& recording = create(true);
    announce(recording);
    return recording;
}

Recording& RecordingSet::openDocument(CMyZeripDoc doc, std::string title) {
    auto owned = std::make_unique<Recording>();
    owned->id = next_id_++;
    owned->title = std::move(title);
    owned->doc = std::move(doc);
    owned->doc.doc_live = false;
    owned->view.live = false;
    owned->rows = DataListRows(owned->doc);
    const bool has_points = !owned->doc.list0().empty();
    if (has_points) {
        owned->summary = SummaryText(owned->doc);
    }
    recordings_.push_back(std::move(owned));
    Recording& recording = *recordings_.back();
    announce(recording);
    if (has_points) {
        SetYRange(recording, PaddedYRange(recording.doc.maximum, recording.doc.minimum));
    }
    return recording;
}

void RecordingSet::close(RecordingId id) {
    Recording* recording = find(id);
    if (recording == nullptr) {
        return;
    }
    if (recording->view.live) {
        stop();  // closing the window that receives readings ends live recording
    }
    if (logger_view_ == id) {
        logger_view_.reset();
    }
    std::erase_if(recordings_, [id](const auto& r) { return r->id == id; });
    notify([&](RecordingsObserver& o) { o.onRecordingClosed(id); });
}

void RecordingSet::setTitle(RecordingId id, std::string title) {
    if (Recording* recording = find(id)) {
        recording->title = std::move(title);
        notify([&](RecordingsObserver& o) { o.onTitleChanged(*recording); });
    }
}

void RecordingSet::markSaved(RecordingId id) {
    if (Recording* recording = find(id)) {
        recording->unsaved = false;
    }
}

std::vector<const Recording*> RecordingSet::unsavedRecordings() const {
    std::vector<const Recording*> unsaved;
    for (const auto& recording : recordings_) {
        if (recording->unsaved) {
            unsaved.push_back(recording.get());
        }
    }
    return unsaved;
}

void RecordingSet::addRow(Recording& recording, const CObData& point, OverloadRule rule) {
    recording.rows.push_back(MakeDataRow(static_cast<int>(recording.rows.size()) + 1, point, rule));
    notify([&](RecordingsObserver& o) { o.onRowAdded(recording, recording.rows.back()); });
}

void RecordingSet::rewriteSummary(Recording& recording) {
    recording.summary = SummaryText(recording.doc);
    notify([&](RecordingsObserver& o) { o.onSummaryChanged(recording); });
}

void RecordingSet::SetYRange(Recording& recording, YRange range) {
    notify([&](RecordingsObserver& o) { o.onYRangeSet(recording, range); });
}

void RecordingSet::AppendReading(protocol::Reading& current, const std::string& time_text) {
    for (std::size_t i = 0; i < recordings_.size(); ++i) {
        Recording& recording = *recordings_[i];
        if (!recording.view.live) {
            continue;
        }
        CMyZeripDoc& doc = recording.doc;
        const std::size_t n = doc.list0().size();
        // A change of function starts a new recording; this reading goes nowhere.
        if (n >= 1 && doc.list0().back().function != current.function) {
            stop();
            start();
            return;
        }
        // A full recording continues in a new one, which takes this reading
        // further down the loop; nothing is lost while data arrives.
        if (n >= kMaxLivePoints) {
            stop();
            start();
            if (const Recording* next = liveSuccessorOf(i)) {
                notify([&](RecordingsObserver& o) { o.onContinued(recording, *next); });
            }
            continue;
        }
        const float mark = static_cast<float>(kOverloadMark);
        if (current.value > current.ol_value) {
            current.value = mark;
        } else if (current.value < -current.ol_value) {
            current.value = -mark;
        }
        doc.AddPoint(0, current.unit, static_cast<std::int32_t>(n), time_text, current.function,
                     current.value, 0.0, current);
        recording.unsaved = true;
        rewriteSummary(recording);
        notify([&](RecordingsObserver& o) { o.onPointAppended(recording); });
        addRow(recording, doc.list0().back(), OverloadRule::Exact);

        if (recording.view.auto_y && !recording.view.zoomed) {
            // A flat recording's graph gets a little height; its statistics
            // keep the highest and lowest point.
            recording.view.flat_y_spread = doc.minimum == doc.maximum ? kFlatYSpread : 0;
            if (auto preset = YPreset(current.function, current.decimals)) {
                SetYRange(recording, *preset);
            }
        }
        notify([&](RecordingsObserver& o) { o.onPointRecorded(recording, 0, doc.list0().back()); });
    }
}

const Recording* RecordingSet::liveSuccessorOf(std::size_t index) const {
    for (std::size_t j = index + 1; j < recordings_.size(); ++j) {
        if (recordings_[j]->view.live) {
            return recordings_[j].get();
        }
    }
    return nullptr;
}

Recording& RecordingSet::openStatisticsRecording() {
    Recording& recording = create(false);
    recording.view.statistics_view = true;
    announce(recording);
    return recording;
}

void RecordingSet::StoreSavedReading(int kind, const std::string& time_text,
                                     protocol::Reading& current) {
    bool found = false;
    for (std::size_t i = 0; i < recordings_.size(); ++i) {
        Recording& recording = *recordings_[i];
        if (recording.view.statistics_view) {
            found = true;
            notify([&](RecordingsObserver& o) { o.onGraphRepaint(recording); });
            storeSavedPoints(recording, kind, time_text, current);
        }
    }
    if (!found) {
        openStatisticsRecording();
        StoreSavedReading(kind, time_text, current);
        stop();
    }
}

void RecordingSet::storeSavedPoints(Recording& recording, int kind, const std::string& time_text,
                                    protocol::Reading& current) {
    CMyZeripDoc& doc = recording.doc;
    // Every point of one frame carries the number of its main point, so that
    // the secondary values stay matched to it.
    const auto index = static_cast<std::int32_t>(doc.list0().size());
    for (const SavedPoint& p : SavedReadingPoints(kind, time_text, current)) {
        doc.AddPoint(p.list, p.unit, index, p.time, p.function, p.value, 1.0, current);
        recording.unsaved = true;
        if (recording.view.live) {
            rewriteSummary(recording);
        }
        const CObData& point = doc.point_lists[static_cast<std::size_t>(p.list)].back();
        addRow(recording, point, OverloadRule::Exact);
        notify([&](RecordingsObserver& o) { o.onPointRecorded(recording, p.list, point); });
    }
}

void RecordingSet::LoadPoints(const std::vector<CObData>& source, std::int32_t selector) {
    pending_points_.clear();
    for (const CObData& record : source) {
        if (record.index == selector) {
            pending_points_.push_back(record);
            pending_points_.back().index = static_cast<std::int32_t>(pending_points_.size() - 1);
        }
    }
    if (!logger_view_) {
        // A new window loads the points when it appears; with nothing pending
        // it stays an ordinary live recording.
        Recording& recording = create(true);
        announce(recording);
        if (!pending_points_.empty()) {
            loadPendingPoints(recording, true);
        }
        return;
    }
    Recording& recording = *find(*logger_view_);
    recording.doc.resetForReload();
    recording.rows.clear();
    notify([&](RecordingsObserver& o) { o.onGraphReset(recording); });
    recording.view.live = false;
    recording.doc.doc_live = false;
    loadPendingPoints(recording, false);
}

void RecordingSet::loadPendingPoints(Recording& recording, bool new_view) {
    CMyZeripDoc& doc = recording.doc;
    if (new_view) {
        recording.title = "DataLogger";
        notify([&](RecordingsObserver& o) { o.onTitleChanged(recording); });
        logger_view_ = recording.id;
        recording.view.live = false;
        doc.doc_live = false;
    }
    auto& list0 = doc.list0();
    list0.reserve(list0.size() + pending_points_.size());
    recording.rows.reserve(recording.rows.size() + pending_points_.size());
    for (CObData& pending : pending_points_) {
        list0.push_back(std::move(pending));
        const CObData& point = list0.back();
        recording.rows.push_back(MakeDataRow(static_cast<int>(recording.rows.size()) + 1, point,
                                             OverloadRule::AtOrBeyond));
        if (!IsOverload(point.value, OverloadRule::Exact)) {
            doc.sum += point.value;
            doc.included += 1;
            doc.average = doc.sum / doc.included;
            if (point.value > doc.maximum) {
                doc.maximum = point.value;
                doc.maximum_time = point.time;
            }
            if (point.value < doc.minimum) {
                doc.minimum = point.value;
                doc.minimum_time = point.time;
            }
        }
    }
    pending_points_.clear();  // the document owns the points now
    notify([&](RecordingsObserver& o) { o.onRowsReset(recording); });
    if (!list0.empty()) {
        recording.unsaved = true;
        doc.doc_aux = list0.front().aux;
        doc.doc_function = list0.front().function;
        doc.first_time = list0.front().time;
        doc.last_time = list0.back().time;
        doc.count = static_cast<std::int32_t>(list0.size());
        rewriteSummary(recording);

        const double first_limit = list0.front().ol_value;
        if (first_limit < doc.maximum) {
            // The range stops at the overload limit of the group.
            doc.maximum = first_limit;
            if (doc.minimum == CMyZeripDoc::kInitialMinimum) {
                doc.minimum = 0;
            }
            SetYRange(recording, YRange{doc.maximum, doc.minimum});
        } else {
            SetYRange(recording, PaddedYRange(doc.maximum, doc.minimum));
        }
    }
    notify([&](RecordingsObserver& o) { o.onActivate(recording); });
}

}  // namespace md::recordings
