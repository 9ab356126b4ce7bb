// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

#include "core/recordings/recording_set.h"
#include "core/run/live_run.h"

class QMdiArea;
class QTimer;
class QWidget;

namespace md::run_ui {

class RunView;

// The run windows of the main frame: the live run (every recording of one
// live recording, from Start to Stop, kept by a run::LiveRun that observes
// the recordings) in its "Whole Run" window, the runs opened from files
// ("Open as One Run..."), and the export of the active one.
class RunWindows : public QObject {
    Q_OBJECT
  public:
    RunWindows(QMdiArea* area, QWidget* dialog_parent, recordings::RecordingSet& recordings,
               QObject* parent = nullptr);
    ~RunWindows() override;

    const run::LiveRun& liveRun() const { return live_; }
    // The run window activated last, or null when a recording window is active.
    RunView* activeView() const;
    RunView* liveView() const;

    // Replaces the message box (tests read the messages).
    std::function<void(const QString&)> show_message;

  public slots:
    // Real Time Start and Stop: the live run begins and ends.
    void beginLiveRun();
    void endLiveRun();
    // "Whole Run": the live run's window, opened or brought to the front.
    void showLiveRun();
    // File > "Open as One Run...": the files chosen, then openFiles().
    void openAsOneRun();
    // The recordings of `paths` as one run in a new window. A file that
    // cannot be read or join is named in a message and nothing opens.
    bool openFiles(const QStringList& paths);
    // File > Export of the active run window: the file chosen, then exportTo().
    bool exportActive();
    // Writes the active run window's run to `path` (".csv" or ".xlsx").
    bool exportTo(const QString& path);

  signals:
    // A run window is active (Export applies to it, when it holds points) or
    // none is; also when the active live run gets its first points.
    void activeRunChanged(bool active, bool has_points);
    // The active run was exported to `path`.
    void exported(const QString& path);

  private:
    RunView* openView(const QString& title);
    void announceActiveRun();
    void message(const QString& text);

    QMdiArea* area_;
    QWidget* dialog_parent_;
    recordings::RecordingSet& recordings_;
    run::LiveRun live_;
    QPointer<RunView> live_view_;
    // Points arrive one by one: the live window redraws at most this often.
    QTimer* grow_timer_ = nullptr;
};

}  // namespace md::run_ui
