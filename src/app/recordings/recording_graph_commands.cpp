// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recordings/recording_graph_commands.h"

#include "app/graph/graph_dlg.h"
#include "app/graph/graph_settings.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_windows.h"
#include "core/recordings/y_preset.h"

namespace md::recordings_ui {

RecordingGraphCommands::RecordingGraphCommands(RecordingWindows& windows, QObject* parent)
    : QObject(parent), windows_(windows) {}

int RecordingGraphCommands::activeToolMode() const {
    const CMyZeripView* view = windows_.activeView();
    return view != nullptr ? view->graph().toolMode() : 0;
}

void RecordingGraphCommands::selectTool(int tool_mode) {
    if (CMyZeripView* view = windows_.activeView()) {
        view->graph().setToolMode(tool_mode);
    }
}

void RecordingGraphCommands::showAll() {
    if (CMyZeripView* view = windows_.activeView()) {
        view->graph().showAll();
    }
}

bool RecordingGraphCommands::graphSettings() {
    CMyZeripView* view = windows_.activeView();
    recordings::Recording* recording = windows_.activeRecording();
    if (view == nullptr || recording == nullptr) {
        return false;
    }
    graph::CGraphDlg& graph = view->graph();
    graph::GraphSettings settings{graph.colours(), graph.picture().mark_points,
                                  recording->view.auto_y, recording->view.manual_y_max,
                                  recording->view.manual_y_min};
    if (!windows_.dialogs().editGraphSettings(settings, recording->doc, graph.axes())) {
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
