// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run/run_view.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/fft/fft_dlg.h"
#include "core/fft/fft_spectra.h"
#include "core/run/run_view.h"

namespace md::run_ui {

// The graph must exist before the tool loop, which reads its current tool to check the matching
// button. Child widgets and actions belong to their Qt parents.
RunView::RunView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RunView"));
    tools_ = new QToolBar(this);
    tools_->setObjectName(QStringLiteral("RunTools"));
    graph_ = new RunGraph(this);
    statistics_ = new QLabel(this);
    statistics_->setObjectName(QStringLiteral("RunStatistics"));
    statistics_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statistics_->setWordWrap(true);

    // An action group is exclusive by default, so checking one tool unchecks the one before.
    auto* group = new QActionGroup(this);
    const struct {
        RunTool tool;
        const char* text;
        const char* tip;
    } tools[] = {
        {RunTool::Show, "Show", "The nearest point's time, value, recording and number"},
        {RunTool::Rect, "Rect", "Zoom to a dragged rectangle"},
        {RunTool::XBig, "Zoom X", "Zoom to a dragged span of time"},
        {RunTool::YBig, "Zoom Y", "Zoom to a dragged span of values"},
        {RunTool::Move, "Move", "Drag the graph"},
        {RunTool::Big, "Zoom In", "Zoom in by two about a click"},
        {RunTool::Small, "Zoom Out", "Zoom out by two about a click"},
        {RunTool::Fft, "FFT", "FFT Analysis of a dragged span of time"},
    };
    for (const auto& entry : tools) {
        QAction* action = tools_->addAction(QString::fromLatin1(entry.text));
        action->setToolTip(QString::fromLatin1(entry.tip));
        action->setCheckable(true);
        action->setChecked(entry.tool == graph_->tool());
        group->addAction(action);
        // Copied because the lambda outlives the local table that entry refers to.
        const RunTool tool = entry.tool;
        // triggered() comes from the user and not from setChecked(), so the loop itself never
        // calls setTool().
        connect(action, &QAction::triggered, graph_, [this, tool] { graph_->setTool(tool); });
    }
    tools_->addSeparator();
    // Outside the group and not checkable, so showing the whole run leaves the chosen tool in
    // place.
    QAction* all = tools_->addAction(QStringLiteral("All"));
    all->setToolTip(QStringLiteral("The whole run"));
    connect(all, &QAction::triggered, graph_, &RunGraph::showAll);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(tools_);
    layout->addWidget(graph_, 1);
    layout->addWidget(statistics_);
    statistics_->setContentsMargins(8, 0, 8, 0);

    // Every statistics update comes through this signal, including the first one after a run is
    // set.
    connect(graph_, &RunGraph::windowChanged, this, &RunView::updateStatistics);
    connect(graph_, &RunGraph::fftSelected, this, &RunView::analyse);
}

RunView::~RunView() = default;

void RunView::showRun(const run::Run* run) {
    graph_->setRun(run);
}

// The previous owned run is freed by the assignment, and the graph gets the new pointer straight
// after, before a paint event can read the old one.
void RunView::showOwnedRun(std::unique_ptr<run::Run> run) {
    owned_ = std::move(run);
    graph_->setRun(owned_.get());
}

void RunView::runGrew() {
    graph_->runGrew();
}

// The input length of the largest transform size with the most segments; analyse() uses it both as
// the limit and in the refusal message.
std::size_t RunView::fftMostValues() {
    return static_cast<std::size_t>(fft::PowerInputLength(fft::kMaxSize, fft::kMaxSegments));
}

void RunView::updateStatistics() {
    const run::Run* shown = run();
    if (shown == nullptr) {
        statistics_->clear();
        return;
    }
    const run::RunWindow& window = graph_->picture().window;
    // The figures cover the visible clock range only, so zooming or moving values alone leaves
    // them unchanged.
    statistics_->setText(QString::fromStdString(
        run::StatisticsLine(*shown, run::StatisticsInRange(*shown, window.start, window.end))));
}

// Runs when the graph's FFT drag ends, with start no later than end.
void RunView::analyse(std::size_t unit, double start, double end) {
    const run::Run* shown = run();
    const std::size_t most = fftMostValues();
    run::FftSelection selection = run::SelectForFft(*shown, unit, start, end, most);
    // Empty values mean a refusal, and count tells which: below two there is too little to
    // analyse, otherwise the limit was exceeded.
    if (selection.values.empty()) {
        emit fftRefused(selection.count < 2
                            ? QStringLiteral("Select at least two points for the FFT analysis.")
                            : QString::fromStdString(run::FftLimitMessage(selection.count, most)));
        return;
    }
    // The dialog takes over the values and gets the times as text, those of the first and last
    // selected points rather than the drag's ends. It therefore does not depend on the run while
    // exec() blocks here and events go on being handled.
    fft_ui::CFFTDlg dialog(
        std::move(selection.values), QString::fromStdString(shown->timeText(selection.first)),
        QString::fromStdString(shown->timeText(selection.last)), QDir::homePath(), this);
    dialog.exec();
}

}  // namespace md::run_ui
