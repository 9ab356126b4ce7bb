// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/record_saving.h"

#include "cli/cli_common.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace md::cli {
namespace {

bool HasPoints(const recordings::Recording& recording) {
    for (const auto& points : recording.doc.point_lists) {
        if (!points.empty()) {
            return true;
        }
    }
    return false;
}

// What is left of a recording that could not be saved.
std::string WhatIsKept(const recordings::Recording& recording,
                       const recordings::JournalKeeper* journals) {
    const std::size_t points = recording.doc.list0().size();
    const std::string title = "\"" + recording.title + "\"";
    const recordings::JournalStatus journal =
        journals != nullptr ? journals->status(recording.id) : recordings::JournalStatus{};
    if (!journal.exists) {
        return title + " had no journal: its " + std::to_string(points) + " points are lost";
    }
    const std::string where = "its journal \"" + journal.name + "\" holds ";
    if (journal.points_stored >= points) {
        return title + ": " + where + "all " + std::to_string(points) +
               " points (\"meterdesk-cli recover\" saves them)";
    }
    return title + ": " + where + std::to_string(journal.points_stored) + " of its " +
           std::to_string(points) + " points; the other " +
           std::to_string(points - journal.points_stored) + " are lost";
}

}  // namespace

RecordSaving::RecordSaving(recordings::RecordingSet& set, recordings::JournalKeeper* journals,
                           RecordOutput& output)
    : set_(set), journals_(journals), output_(output) {}

bool RecordSaving::save(const recordings::Recording& recording, bool last_try) {
    std::string path;
    try {
        path = output_.save(recording);
    } catch (const std::runtime_error& error) {
        if (unsaved_.insert_or_assign(recording.id, error.what()).second && !last_try) {
            EmitJsonLine({{"event", "warning"},
                          {"message", std::string(error.what()) + "; tried again at the end"}});
        }
        return false;
    }
    unsaved_.erase(recording.id);
    const std::size_t points = recording.doc.list0().size();
    EmitJsonLine(
        {{"event", "saved"},
         {"file", path},
         {"kind", recording.view.statistics_view ? "statistics" : "live"},
         {"points", points},
         {"sub_points", recording.doc.point_lists[1].size()},
         {"function",
          recording.doc.list0().empty() ? std::string() : recording.doc.list0().front().function}});
    points_saved_ += points;
    set_.close(recording.id);
    return true;
}

void RecordSaving::saveFinished() {
    std::vector<const recordings::Recording*> finished;
    for (const auto& recording : set_.recordings()) {
        if (!recording->view.live && !recording->view.statistics_view &&
            unsaved_.count(recording->id) == 0 && HasPoints(*recording)) {
            finished.push_back(recording.get());
        }
    }
    for (const recordings::Recording* recording : finished) {
        save(*recording, false);
    }
}

void RecordSaving::saveAll() {
    set_.stop();
    std::vector<const recordings::Recording*> remaining;
    for (const auto& recording : set_.recordings()) {
        if (HasPoints(*recording)) {
            remaining.push_back(recording.get());
        }
    }
    std::vector<const recordings::Recording*> failed;
    for (const recordings::Recording* recording : remaining) {
        if (!save(*recording, true)) {
            failed.push_back(recording);
        }
    }
    output_.removeEarlierRun();
    if (failed.empty()) {
        return;
    }
    if (journals_ != nullptr) {
        journals_->syncJournals();  // the points that waited, if space came back
    }
    std::string text = "not saved:";
    for (const recordings::Recording* recording : failed) {
        text += "\n" + unsaved_.at(recording->id) + "\n  " + WhatIsKept(*recording, journals_);
    }
    throw Failure(text);
}

std::size_t RecordSaving::pointsRecorded() const {
    std::size_t points = points_saved_;
    for (const auto& recording : set_.recordings()) {
        points += recording->doc.list0().size();
    }
    return points;
}

}  // namespace md::cli
