// SPDX-License-Identifier: GPL-3.0-or-later
// The graph commands of the recording windows: the tools of the graph tool
// bar, the FFT analysis of the range the FFT tool selects, and Graph
// Setting > Setting (the dialog, then what OK applies to
// that window's graph and Y scale).
#include <QDir>
#include <QFileInfo>

#include "app/graph/graph_dlg.h"
#include "app/graph/graph_settings.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_windows.h"
#include "core/recordings/y_preset.h"

namespace md::recordings_ui {

int RecordingWindows::activeToolMode() const {
    const CMyZeripView* view = activeView();
    return view != nullptr ? view->graph().toolMode() : 0;
}

void RecordingWindows::selectTool(int tool_mode) {
    if (CMyZeripView* view = activeView()) {
        view->graph().setToolMode(tool_mode);
    }
}

void RecordingWindows::analyseSpectrum(recordings::RecordingId id, qint64 first, qint64 last) {
    const recordings::Recording* recording = set_.find(id);
    if (recording == nullptr || first < 0 || first >= last ||
        last >= static_cast<qint64>(recording->doc.list0().size())) {
        return;
    }
    // A spectrum is saved beside the recording's file, or in the home folder.
    const QString file = pathOf(id);
    const QString folder = file.isEmpty() ? QDir::homePath() : QFileInfo(file).absolutePath();
    dialogs_->analyseSpectrum(recording->doc, static_cast<int>(first), static_cast<int>(last),
                              folder);
}

void RecordingWindows::showAll() {
    if (CMyZeripView* view = activeView()) {
        view->graph().showAll();
    }
}

bool RecordingWindows::graphSettings() {
    CMyZeripView* view = activeView();
    recordings::Recording* recording = activeRecording();
    if (view == nullptr || recording == nullptr) {
        return false;
    }
    graph::CGraphDlg& graph = view->graph();
    graph::GraphSettings settings{graph.colours(), graph.picture().mark_points,
                                  recording->view.auto_y, recording->view.manual_y_max,
                                  recording->view.manual_y_min};
    if (!dialogs_->editGraphSettings(settings, recording->doc, graph.axes())) {
        return false;
    }
    graph.colours() = settings.colours;
    graph.picture().mark_points = settings.mark_points;
    recording->view.auto_y = settings.automatic;
    if (settings.automatic) {
        const recordings::YRange range = recordings::AutomaticYRange(*recording);
        graph.SetYRange(range.max, range.min);
    } else {
        recording->view.manual_y_max = settings.maximum;
        recording->view.manual_y_min = settings.minimum;
        graph.SetYRange(settings.maximum, settings.minimum);
    }
    graph.redrawAll();
    return true;
}

}  // namespace md::recordings_ui
