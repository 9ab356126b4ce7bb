// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run/run_windows.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

#include <deque>
#include <memory>

#include "app/run/run_view.h"
#include "core/recordings/mlog_archive.h"
#include "core/recordings/text_export.h"
#include "core/run/run_export.h"
#include "core/run/run_join.h"
#include "io/file_folders.h"

namespace md::run_ui {
namespace {

// Opens runs as subwindows of an MDI area and exports the active one. One view at most shows the
// live run kept in live_; the others each own a run joined from files. Recordings reach live_
// through the observer registered in the constructor, and its growth reaches the live view by way
// of a single-shot timer. A new view is activated before it has a run, so whoever gives it one
// must call announceActiveRun() afterwards, or listeners keep the earlier state.
constexpr int kGrowRedrawMs = 100;

// The core functions take std::string paths; encodeName gives the 8-bit form that Qt itself uses
// for file names on the platform.
std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

RunWindows::RunWindows(QMdiArea* area, QWidget* dialog_parent, recordings::RecordingSet& recordings,
                       QObject* parent)
    : QObject(parent), area_(area), dialog_parent_(dialog_parent), recordings_(recordings) {
    // From here the set refers to a member of this object, so the set must outlive it and the
    // destructor must take the observer off again.
    recordings_.addObserver(live_);
    grow_timer_ = new QTimer(this);
    grow_timer_->setSingleShot(true);
    grow_timer_->setInterval(kGrowRedrawMs);
    connect(grow_timer_, &QTimer::timeout, this, [this] {
        // The window may have been closed while the timer ran; the QPointer is null then and the
        // tick does nothing.
        if (live_view_ != nullptr) {
            live_view_->runGrew();
            announceActiveRun();  // an empty live run becomes one to export
        }
    });
    live_.grew = [this] {
        // A running timer is not started again: points at 0, 30 and 60 ms give one redraw at 100
        // ms. Restarting it for each point would put the redraw off for as long as points keep
        // coming quickly.
        if (live_view_ != nullptr && !grow_timer_->isActive()) {
            grow_timer_->start();
        }
    };
    connect(area_, &QMdiArea::subWindowActivated, this, &RunWindows::announceActiveRun);
}

void RunWindows::announceActiveRun() {
    const RunView* view = activeView();
    emit activeRunChanged(view != nullptr,
                          view != nullptr && view->run() != nullptr && view->run()->size() > 0);
}

RunWindows::~RunWindows() {
    // The body runs before the members are destroyed, so live_ is still whole when the set lets go
    // of it.
    recordings_.removeObserver(live_);
}

RunView* RunWindows::liveView() const {
    return live_view_;
}

RunView* RunWindows::activeView() const {
    QMdiSubWindow* active = area_->activeSubWindow();
    // The cast gives null for a subwindow that holds some other widget, so callers need only one
    // null test.
    return active == nullptr ? nullptr : qobject_cast<RunView*>(active->widget());
}

void RunWindows::message(const QString& text) {
    if (show_message) {
        show_message(text);
    } else {
        QMessageBox::warning(dialog_parent_, QStringLiteral("Whole Run"), text);
    }
}

// Returns a view that has no run yet. Activating it here already sends activeRunChanged with
// has_points false, which the caller corrects after handing over the run.
RunView* RunWindows::openView(const QString& title) {
    auto* view = new RunView;
    // Closing the window deletes the view; for the live run this clears live_view_, and
    // showLiveRun() then opens a new one.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(title);
    connect(view, &RunView::fftRefused, this, &RunWindows::message);
    QMdiSubWindow* frame = area_->addSubWindow(view);
    frame->resize(area_->viewport()->size() * 9 / 10);
    frame->show();
    area_->setActiveSubWindow(frame);
    return view;
}

void RunWindows::beginLiveRun() {
    // The run begins first, so that the view is given the run as it stands after begin().
    live_.begin();
    if (live_view_ != nullptr) {
        live_view_->showRun(&live_.run());
        announceActiveRun();
    }
}

void RunWindows::endLiveRun() {
    // The live view keeps its run after the end, and a redraw already waiting in grow_timer_ still
    // takes place.
    live_.end();
}

void RunWindows::showLiveRun() {
    if (live_view_ == nullptr) {
        live_view_ = openView(QStringLiteral("Whole Run"));
        live_view_->showRun(&live_.run());
        announceActiveRun();  // activated before it had its run
        return;
    }
    // Only the view is remembered, so its frame is found by comparing the widgets.
    for (QMdiSubWindow* frame : area_->subWindowList()) {
        if (frame->widget() == live_view_) {
            area_->setActiveSubWindow(frame);
        }
    }
}

void RunWindows::openAsOneRun() {
    const QStringList paths = QFileDialog::getOpenFileNames(
        dialog_parent_, QStringLiteral("Open as One Run"),
        io::FileFolders::startPath(io::FileKind::Recordings), QStringLiteral("Data Files(*.mLog)"));
    if (!paths.isEmpty()) {
        io::FileFolders::remember(io::FileKind::Recordings, paths.front());
        openFiles(paths);
    }
}

bool RunWindows::openFiles(const QStringList& paths) {
    // named keeps pointers to these elements. Adding at the end of a deque leaves the earlier
    // elements where they are; a vector could move them and leave the pointers dangling.
    std::deque<recordings::CMyZeripDoc> docs;
    std::vector<run::NamedRecording> named;
    auto joined = std::make_unique<run::Run>();
    std::vector<run::LeftOut> left_out;
    try {
        for (const QString& path : paths) {
            // Caught for each file, so that the message can name the one that failed; the files
            // loaded before it are dropped with docs on return.
            try {
                docs.push_back(recordings::LoadMlogFile(NativePath(path)));
            } catch (const std::exception& error) {
                message(QStringLiteral("%1 cannot be read: %2")
                            .arg(QFileInfo(path).fileName(), QString::fromStdString(error.what())));
                return false;
            }
            named.push_back({QFileInfo(path).fileName().toStdString(), &docs.back()});
        }
        run::JoinedRun result = run::JoinRecordings(named);
        *joined = std::move(result.run);
        left_out = std::move(result.left_out);
    } catch (const run::JoinError& error) {
        message(QStringLiteral("These recordings cannot be one run: %1")
                    .arg(QString::fromStdString(error.what())));
        return false;
    }
    const QString first = QString::fromStdString(joined->sources().front().name);
    const auto more = static_cast<int>(joined->sources().size()) - 1;
    RunView* view =
        openView(more == 0 ? QStringLiteral("Run: %1").arg(first)
                           : QStringLiteral("Run: %1 and %2 more").arg(first).arg(more));
    // The view takes the run over, so the run no longer depends on this function; joined is null
    // from here on, which is why the title is built first.
    view->showOwnedRun(std::move(joined));
    announceActiveRun();  // activated before it had its run
    // Recordings left out do not make the call fail: the window is already open, each one is
    // listed with the recording it overlaps, and the result is still true.
    if (!left_out.empty()) {
        QStringList overlapping;
        for (const run::LeftOut& recording : left_out) {
            overlapping << QStringLiteral("%1 (overlaps %2)")
                               .arg(QString::fromStdString(recording.name),
                                    QString::fromStdString(recording.overlaps));
        }
        message(QStringLiteral("These recordings overlap others in time and are left out of the "
                               "run, whose line never goes back in time:\n%1")
                    .arg(overlapping.join(QLatin1Char('\n'))));
    }
    return true;
}

bool RunWindows::exportActive() {
    RunView* view = activeView();
    // Tested before the dialog, so that nobody chooses a file for an empty run. exportTo() looks
    // the view up and tests it again, since the active window can change while the dialog is open.
    if (view == nullptr || view->run() == nullptr || view->run()->size() == 0) {
        return false;
    }
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        dialog_parent_, QStringLiteral("Export the Run"),
        io::FileFolders::startPath(io::FileKind::Exports, QStringLiteral("run.xlsx")),
        QStringLiteral("Workbook (*.xlsx);;CSV (*.csv)"), &filter);
    if (path.isEmpty()) {
        return false;
    }
    io::FileFolders::remember(io::FileKind::Exports, path);
    // When the name gives no known format, the filter chosen in the dialog decides: "run" becomes
    // "run.csv" under the CSV filter and "run.xlsx" under any other.
    if (!recordings::ExportFormatOfPath(NativePath(path))) {
        path += filter.startsWith(QStringLiteral("CSV")) ? QStringLiteral(".csv")
                                                         : QStringLiteral(".xlsx");
    }
    return exportTo(path);
}

bool RunWindows::exportTo(const QString& path) {
    RunView* view = activeView();
    const std::optional<recordings::ExportFormat> format =
        recordings::ExportFormatOfPath(NativePath(path));
    if (view == nullptr || view->run() == nullptr || view->run()->size() == 0) {
        return false;
    }
    // An empty optional differs from both values, so a path without a known format is refused here
    // too, and *format may be read below.
    if (format != recordings::ExportFormat::Csv && format != recordings::ExportFormat::Xlsx) {
        message(QStringLiteral("A run is exported as .csv or .xlsx: %1").arg(path));
        return false;
    }
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        run::WriteRunExport(*view->run(), *format, NativePath(path));
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
        // Override cursors stack, so each path restores exactly once, and here before the message
        // box so that it does not open under the wait cursor.
        QApplication::restoreOverrideCursor();
        message(QString::fromStdString(error.what()));
        return false;
    }
    emit exported(path);
    return true;
}

}  // namespace md::run_ui
