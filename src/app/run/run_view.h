// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

#include "app/run/run_graph.h"
#include "core/run/run.h"

class QLabel;
class QToolBar;

namespace md::run_ui {

// A run's window: its tool bar (the trend graph's tools, All), the graph
// and the statistics line of what is in view. A run opened from files is
// owned by the view; the live run belongs to the program and grows.
class RunView : public QWidget {
    Q_OBJECT
  public:
    explicit RunView(QWidget* parent = nullptr);
    ~RunView() override;

    // Shows `run` (kept alive by the caller), or a run the view owns.
    void showRun(const run::Run* run);
    void showOwnedRun(std::unique_ptr<run::Run> run);
    const run::Run* run() const { return graph_->picture().run; }

    RunGraph& graph() const { return *graph_; }
    QLabel& statisticsLine() const { return *statistics_; }
    QToolBar& tools() const { return *tools_; }

    // The FFT tool's selection, taken when it holds at most this many values.
    static std::size_t fftMostValues();

  public slots:
    void runGrew();

  signals:
    // The FFT tool selected more values than the analysis takes, or fewer
    // than two: the message says how many and what the limit is.
    void fftRefused(const QString& message);

  private:
    void updateStatistics();
    void analyse(std::size_t unit, double start, double end);

    std::unique_ptr<run::Run> owned_;
    RunGraph* graph_ = nullptr;
    QLabel* statistics_ = nullptr;
    QToolBar* tools_ = nullptr;
};

}  // namespace md::run_ui
