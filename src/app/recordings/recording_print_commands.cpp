// The printing side of the recording windows: Print > Graph and Print > Data
// of the active recording, through the print preview and the print dialog.
#include <QDateTime>
#include <QPrinter>

#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_printer.h"
#include "app/recordings/recording_windows.h"

namespace md::recordings_ui {
namespace {

// A printer for a job named "Multimeter" at the printer's full resolution.
void PrepareJob(QPrinter& printer) {
    printer.setDocName(QStringLiteral("Multimeter"));
}

}  // namespace

bool RecordingWindows::printGraph() {
    CMyZeripView* view = activeView();
    const recordings::Recording* recording = activeRecording();
    if (view == nullptr || recording == nullptr || recording->doc.list0().empty()) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    PrepareJob(printer);
    return dialogs_->printPages(printer, [&](QPrinter& target) {
        PrintGraph(target, view->graph(), recording->doc,
                   PrintMomentOf(QDateTime::currentDateTime()));
    });
}

bool RecordingWindows::printData() {
    const recordings::Recording* recording = activeRecording();
    if (recording == nullptr || recording->doc.list0().empty()) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    PrepareJob(printer);
    return dialogs_->printPages(printer, [&](QPrinter& target) {
        PrintData(target, recording->doc, PrintMomentOf(QDateTime::currentDateTime()));
    });
}

}  // namespace md::recordings_ui
