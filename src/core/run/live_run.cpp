// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/live_run.h"

namespace md::run {

void LiveRun::begin() {
    run_ = Run();
    sources_.clear();
    appending_.reset();
    refused_points_ = 0;
    following_ = true;
}

void LiveRun::end() {
    following_ = false;
}

void LiveRun::onRecordingOpened(const recordings::Recording& recording) {
    if (following_ && recording.view.live) {
        sources_[recording.id];
    }
}

void LiveRun::onTitleChanged(const recordings::Recording& recording) {
    if (const auto sources = sources_.find(recording.id); sources != sources_.end()) {
        for (const std::size_t source : sources->second) {
            run_.renameSource(source, recording.title);
        }
    }
}

void LiveRun::onPointRecorded(const recordings::Recording& recording, int list,
                              const recordings::CObData& point) {
    const auto sources = sources_.find(recording.id);
    if (!following_ || list != 0 || sources == sources_.end()) {
        return;
    }
    if (!run_.acceptsUnit(point.unit)) {
        ++refused_points_;
        return;
    }
    if (appending_ != recording.id) {
        appending_ = recording.id;
        sources->second.push_back(run_.sources().size());
        run_.beginSource(recording.title, recording.doc.list0().size());
    }
    run_.append(point);
    if (grew) {
        grew();
    }
}

}  // namespace md::run
