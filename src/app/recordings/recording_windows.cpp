// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recordings/recording_windows.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <utility>

#include "app/graph/graph_dlg.h"
#include "app/recordings/child_frame.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_dialogs.h"
#include "core/protocol/meter_events.h"

namespace md::recordings_ui {

RecordingWindows::RecordingWindows(QMdiArea* area, QWidget* dialog_parent,
                                   recordings::MeterRecorder& recorder,
                                   const QString& journal_directory, QObject* parent)
    : QObject(parent),
      area_(area),
      dialogs_(std::make_unique<FileDialogs>(dialog_parent)),
      journal_directory_(QFile::encodeName(journal_directory).toStdString()),
      recorder_(recorder),
      set_(recorder_.set()),
      journals_(recorder_.journals()),
      announced_recording_(recorder_.recording()) {
    set_.addObserver(*this);
    // The commands follow the area's current window, which stays while the
    // program is inactive (another program, or none without a window
    // manager, has the keyboard): the active window is null then, and the
    // commands would stay grey until the program became active again.
    connect(area_, &QMdiArea::subWindowActivated, this, [this] {
        if (opening_behind_) {
            return;  // a window opening behind the active one passes through
        }
        releaseInactivePictures();
        emit activeRecordingChanged(qobject_cast<CChildFrame*>(area_->currentSubWindow()) !=
                                    nullptr);
    });
}

// Only the active window's graph keeps its off-screen picture: the others are
// covered or tiled, and one that is still in sight draws itself again from
// its points when it paints (a few milliseconds even for 20000 points).
// Without this every window ever opened would keep a picture of its size.
void RecordingWindows::releaseInactivePictures() {
    const QMdiSubWindow* active = area_->activeSubWindow();
    for (const QPointer<CChildFrame>& frame : std::as_const(frames_)) {
        if (frame != nullptr && frame != active) {
            frame->view()->graph().releasePicture();
        }
    }
}

RecordingWindows::~RecordingWindows() {
    // The windows go with this object; the recordings stay with the recorder.
    for (const QPointer<CChildFrame>& frame : std::as_const(frames_)) {
        if (frame != nullptr) {
            frame->view()->detach();
            delete frame.data();
        }
    }
    set_.removeObserver(*this);
}

void RecordingWindows::setDialogs(std::unique_ptr<RecordingDialogs> dialogs) {
    dialogs_ = std::move(dialogs);
}

CChildFrame* RecordingWindows::frameOf(recordings::RecordingId id) const {
    return frames_.value(id);
}

CMyZeripView* RecordingWindows::viewOf(recordings::RecordingId id) const {
    CChildFrame* frame = frames_.value(id);
    return frame != nullptr ? frame->view() : nullptr;
}

CMyZeripView* RecordingWindows::activeView() const {
    auto* frame = qobject_cast<CChildFrame*>(area_->currentSubWindow());
    return frame != nullptr ? frame->view() : nullptr;
}

recordings::Recording* RecordingWindows::activeRecording() {
    const CMyZeripView* view = activeView();
    if (view == nullptr || view->recording() == nullptr) {
        return nullptr;
    }
    return set_.find(view->recording()->id);
}

void RecordingWindows::onRecordingState(const protocol::RecordingStateEvent& state) {
    settle();
    recordingAnnounced(state.recording);
}

void RecordingWindows::onJournalNotice(const recordings::JournalNotice& notice) {
    if (notice.kind != recordings::JournalNotice::Kind::CaughtUp && !journal_error_shown_ &&
        !journal_error_) {
        journal_error_ = notice.message;
    }
}

void RecordingWindows::recordingAnnounced(bool recording) {
    if (recording != announced_recording_) {
        announced_recording_ = recording;
        emit recordingChanged(recording);
    }
}

void RecordingWindows::settle() {
    if (journal_error_) {
        journal_error_shown_ = true;
        const QString reason = QString::fromStdString(*journal_error_);
        journal_error_.reset();
        dialogs_->showError(
            QStringLiteral("Recordings are not protected against a crash of the program:\n%1")
                .arg(reason));
    }
}

bool RecordingWindows::start() {
    const std::size_t before = set_.recordings().size();
    set_.start();
    settle();
    return set_.recordings().size() != before;
}

bool RecordingWindows::stop() {
    const bool ended = set_.stop();
    settle();
    return ended;
}

void RecordingWindows::newRecording() {
    set_.newRecording();
    settle();
}

void RecordingWindows::closeActive() {
    if (QMdiSubWindow* window = area_->currentSubWindow()) {
        window->close();
    }
}

void RecordingWindows::loadPoints(const std::vector<recordings::CObData>& source, int selector) {
    set_.LoadPoints(source, selector);
    settle();
}

void RecordingWindows::onReading(const protocol::ReadingEvent& event) {
    applying_reading_ = true;
    recorder_.apply(event);
    applying_reading_ = false;
    settle();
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

void RecordingWindows::windowClosing(recordings::RecordingId id) {
    const QPointer<CChildFrame> frame = frames_.take(id);
    if (frame == nullptr) {
        return;  // the model closed the recording and then its window
    }
    paths_.remove(id);
    frame->view()->detach();
    set_.close(id);
    settle();
}

void RecordingWindows::onRecordingOpened(const recordings::Recording& recording) {
    const recordings::RecordingId id = recording.id;
    auto* view = new CMyZeripView(&recording);
    auto* frame = new CChildFrame(view);
    frame->setWindowTitle(QString::fromStdString(recording.title));
    frames_.insert(id, frame);
    frame->setCloseGuard([this, id] { return confirmClose(id); });
    connect(frame, &CChildFrame::closing, this, [this, id] { windowClosing(id); });
    connect(&view->graph(), &graph::CGraphDlg::zoomChanged, this, [this, id](bool zoomed) {
        if (recordings::Recording* r = set_.find(id)) {
            r->view.zoomed = zoomed;  // a zoomed graph keeps its Y range
        }
    });
    connect(&view->graph(), &graph::CGraphDlg::fftRangeSelected, this,
            [this, id](qint64 first, qint64 last) { analyseSpectrum(id, first, last); });
    view->copyGraphButton().setEnabled(true);
    connect(&view->copyGraphButton(), &QPushButton::clicked, this, [this, view] {
        // The empty graph of a recording without points is copied too.
        QGuiApplication::clipboard()->setImage(view->graph().clipboardPicture());
        dialogs_->showTip(QStringLiteral("Graph is already copied to clipboard!"));
    });
    // A window that a reading opens (a change of function, a full recording's
    // continuation, the first saved reading) never takes the front from a
    // window of another kind, such as the run window the user is watching.
    QMdiSubWindow* front = area_->currentSubWindow();
    const bool behind =
        applying_reading_ && front != nullptr && qobject_cast<CChildFrame*>(front) == nullptr;
    area_->addSubWindow(frame);
    if (!behind) {
        frame->showMaximized();
        area_->setActiveSubWindow(frame);
        return;
    }
    // Showing a window activates it (and a maximised front window gives way to
    // it): the front window gets the front back at once, maximised again or
    // at its own size as it was, and the commands never hear of the passing.
    opening_behind_ = true;
    const bool front_maximised = front->isMaximized();
    frame->showMaximized();
    const bool keeps_size = area_->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, !front_maximised);
    area_->setActiveSubWindow(front);
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keeps_size);
    opening_behind_ = false;
}

void RecordingWindows::onRecordingClosed(recordings::RecordingId id) {
    // A window that closes itself is gone from `frames_` already.
    if (const QPointer<CChildFrame> frame = frames_.take(id)) {
        paths_.remove(id);
        frame->view()->detach();
        frame->close();
    }
}

void RecordingWindows::onTitleChanged(const recordings::Recording& recording) {
    if (CChildFrame* frame = frameOf(recording.id)) {
        frame->setWindowTitle(QString::fromStdString(recording.title));
    }
}

void RecordingWindows::onRowAdded(const recordings::Recording& recording,
                                  const recordings::DataRow& /*row*/) {
    if (CMyZeripView* view = viewOf(recording.id)) {
        view->rowsAppended();
    }
}

void RecordingWindows::onRowsReset(const recordings::Recording& recording) {
    if (CMyZeripView* view = viewOf(recording.id)) {
        view->rowsReset();
    }
}

void RecordingWindows::onSummaryChanged(const recordings::Recording& recording) {
    if (CMyZeripView* view = viewOf(recording.id)) {
        view->summaryChanged();
    }
}

void RecordingWindows::onYRangeSet(const recordings::Recording& recording,
                                   recordings::YRange range) {
    if (CMyZeripView* view = viewOf(recording.id)) {
        view->graph().SetYRange(range.max, range.min);
    }
}

void RecordingWindows::onGraphReset(const recordings::Recording& recording) {
    if (CMyZeripView* view = viewOf(recording.id)) {
        view->graph().resetAfterLoad();
    }
}

void RecordingWindows::onPointAppended(const recordings::Recording& recording) {
    if (CMyZeripView* view = viewOf(recording.id)) {
        view->syncScrollBars();
        view->graph().drawLastSegment();
    }
}

void RecordingWindows::onGraphRepaint(const recordings::Recording& recording) {
    if (CMyZeripView* view = viewOf(recording.id)) {
        view->graph().redrawAll();
    }
}

void RecordingWindows::onActivate(const recordings::Recording& recording) {
    if (CChildFrame* frame = frameOf(recording.id)) {
        area_->setActiveSubWindow(frame);
    }
}

void RecordingWindows::onContinued(const recordings::Recording& full,
                                   const recordings::Recording& next) {
    emit recordingContinued(QString::fromStdString(full.title), QString::fromStdString(next.title));
}

}  // namespace md::recordings_ui
