// SPDX-License-Identifier: GPL-3.0-or-later
// The printing side of the recording windows: Print > Graph and Print > Data
// of the active recording, through the print preview and the print dialog.
#include <QDateTime>
#include <QPrinter>

#include "app/printing/printed_page.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_printer.h"
#include "app/recordings/recording_windows.h"

namespace md::recordings_ui {
namespace {

// A job named "Multimeter" at the printer's full resolution, with the
// printouts' margins, whose pages
// `paint` draws at the moment they are printed or previewed.
bool PrintJob(RecordingDialogs& dialogs,
              const std::function<void(QPrinter&, const recordings::PrintMoment&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printing::PreparePrinter(printer);
    return dialogs.printPages(printer, [&paint](QPrinter& target) {
        paint(target, printing::PrintMomentOf(QDateTime::currentDateTime()));
    });
}

}  // namespace

bool RecordingWindows::printGraph() {
    CMyZeripView* view = activeView();
    const recordings::Recording* recording = activeRecording();
    if (view == nullptr || recording == nullptr || recording->doc.list0().empty()) {
        return false;
    }
    return PrintJob(*dialogs_, [&](QPrinter& target, const recordings::PrintMoment& now) {
        PrintGraph(target, view->graph(), recording->doc, now);
    });
}

bool RecordingWindows::printData() {
    const recordings::Recording* recording = activeRecording();
    if (recording == nullptr || recording->doc.list0().empty()) {
        return false;
    }
    return PrintJob(*dialogs_, [&](QPrinter& target, const recordings::PrintMoment& now) {
        PrintData(target, recording->doc, now);
    });
}

}  // namespace md::recordings_ui
