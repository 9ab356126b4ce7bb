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

namespace md::run_ui {
namespace {

constexpr int kGrowRedrawMs = 100;

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

RunWindows::RunWindows(QMdiArea* area, QWidget* dialog_parent, recordings::RecordingSet& recordings,
                       QObject* parent)
    : QObject(parent), area_(area), dialog_parent_(dialog_parent), recordings_(recordings) {
    recordings_.addObserver(live_);
    grow_timer_ = new QTimer(this);
    grow_timer_->setSingleShot(true);
    grow_timer_->setInterval(kGrowRedrawMs);
    connect(grow_timer_, &QTimer::timeout, this, [this] {
        if (live_view_ != nullptr) {
            live_view_->runGrew();
        }
    });
    live_.grew = [this] {
        if (live_view_ != nullptr && !grow_timer_->isActive()) {
            grow_timer_->start();
        }
    };
    connect(area_, &QMdiArea::subWindowActivated, this,
            [this] { emit activeRunChanged(activeView() != nullptr); });
}

RunWindows::~RunWindows() {
    recordings_.removeObserver(live_);
}

RunView* RunWindows::liveView() const {
    return live_view_;
}

RunView* RunWindows::activeView() const {
    QMdiSubWindow* active = area_->activeSubWindow();
    return active == nullptr ? nullptr : qobject_cast<RunView*>(active->widget());
}

void RunWindows::message(const QString& text) {
    if (show_message) {
        show_message(text);
    } else {
        QMessageBox::warning(dialog_parent_, QStringLiteral("Whole Run"), text);
    }
}

RunView* RunWindows::openView(const QString& title) {
    auto* view = new RunView;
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
    live_.begin();
    if (live_view_ != nullptr) {
        live_view_->showRun(&live_.run());
    }
}

void RunWindows::endLiveRun() {
    live_.end();
}

void RunWindows::showLiveRun() {
    if (live_view_ == nullptr) {
        live_view_ = openView(QStringLiteral("Whole Run"));
        live_view_->showRun(&live_.run());
        return;
    }
    for (QMdiSubWindow* frame : area_->subWindowList()) {
        if (frame->widget() == live_view_) {
            area_->setActiveSubWindow(frame);
        }
    }
}

void RunWindows::openAsOneRun() {
    const QStringList paths =
        QFileDialog::getOpenFileNames(dialog_parent_, QStringLiteral("Open as One Run"), QString(),
                                      QStringLiteral("Data Files(*.mLog)"));
    if (!paths.isEmpty()) {
        openFiles(paths);
    }
}

bool RunWindows::openFiles(const QStringList& paths) {
    std::deque<recordings::CMyZeripDoc> docs;
    std::vector<run::NamedRecording> named;
    auto joined = std::make_unique<run::Run>();
    try {
        for (const QString& path : paths) {
            try {
                docs.push_back(recordings::LoadMlogFile(NativePath(path)));
            } catch (const std::exception& error) {
                message(QStringLiteral("%1 cannot be read: %2")
                            .arg(QFileInfo(path).fileName(), QString::fromStdString(error.what())));
                return false;
            }
            named.push_back({QFileInfo(path).fileName().toStdString(), &docs.back()});
        }
        *joined = run::JoinRecordings(named);
    } catch (const run::JoinError& error) {
        message(QStringLiteral("These recordings cannot be one run: %1")
                    .arg(QString::fromStdString(error.what())));
        return false;
    }
    const QString first = QString::fromStdString(joined->sources().front().name);
    RunView* view = openView(
        paths.size() == 1 ? QStringLiteral("Run: %1").arg(first)
                          : QStringLiteral("Run: %1 and %2 more").arg(first).arg(paths.size() - 1));
    view->showOwnedRun(std::move(joined));
    return true;
}

bool RunWindows::exportActive() {
    RunView* view = activeView();
    if (view == nullptr || view->run() == nullptr || view->run()->size() == 0) {
        return false;
    }
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        dialog_parent_, QStringLiteral("Export the Run"), QStringLiteral("run.xlsx"),
        QStringLiteral("Workbook (*.xlsx);;CSV (*.csv)"), &filter);
    if (path.isEmpty()) {
        return false;
    }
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
    if (format != recordings::ExportFormat::Csv && format != recordings::ExportFormat::Xlsx) {
        message(QStringLiteral("A run is exported as .csv or .xlsx: %1").arg(path));
        return false;
    }
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        run::WriteRunExport(*view->run(), *format, NativePath(path));
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        message(QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

}  // namespace md::run_ui
