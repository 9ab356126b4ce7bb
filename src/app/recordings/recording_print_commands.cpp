// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recordings/recording_print_commands.h"

#include <QDateTime>
#include <QPrinter>

#include "app/graph/graph_dlg.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_windows.h"
#include "paint/printed_page.h"
#include "paint/recording_printer.h"

namespace md::recordings_ui {
namespace {

// A job named "Multimeter" at the printer's full resolution, with the
// printouts' margins, whose pages `draw` draws at the moment they are
// printed or previewed.
bool PrintJob(RecordingDialogs& dialogs,
              const std::function<void(QPrinter&, const recordings::PrintMoment&)>& draw) {
    QPrinter printer(QPrinter::HighResolution);
    paint::PreparePrinter(printer);
    return dialogs.printPages(printer, [&draw](QPrinter& target) {
        draw(target, paint::PrintMomentOf(QDateTime::currentDateTime()));
    });
}

}  // namespace

RecordingPrintCommands::RecordingPrintCommands(RecordingWindows& windows, QObject* parent)
    : QObject(parent), windows_(windows) {}

bool RecordingPrintCommands::printGraph() {
    CMyZeripView* view = windows_.activeView();
    const recordings::Recording* recording = windows_.activeRecording();
    if (view == nullptr || recording == nullptr || recording->doc.list0().empty()) {
        return false;
    }
    return PrintJob(windows_.dialogs(), [&](QPrinter& target, const recordings::PrintMoment& now) {
        paint::PrintGraph(target, view->graph().picture(), recording->doc, now);
    });
}

bool RecordingPrintCommands::printData() {
    const recordings::Recording* recording = windows_.activeRecording();
    if (recording == nullptr || recording->doc.list0().empty()) {
        return false;
    }
    return PrintJob(windows_.dialogs(), [&](QPrinter& target, const recordings::PrintMoment& now) {
        paint::PrintData(target, recording->doc, now);
    });
}

}  // namespace md::recordings_ui
