// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "core/recordings/recording_set.h"

class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTableView;

namespace md::graph {
class CGraphDlg;
}  // namespace md::graph

namespace md::recordings_ui {

class DataListModel;

// The view of one recording: the tabs "Graph", "Data List" and "Summary",
// the trend graph with its two scroll bars, the data list, the read-only
// summary and the "Copy Graph" button. It draws what the recordings model
// keeps; the per-recording flags (`live`, `statistics_view`) live there too.
class CMyZeripView : public QWidget {
    Q_OBJECT
  public:
    enum Page { GraphPage = 0, DataListPage = 1, SummaryPage = 2 };

    explicit CMyZeripView(const recordings::Recording* recording, QWidget* parent = nullptr);
    ~CMyZeripView() override;

    // The smallest size at which the tabs, "Copy Graph" and a readable graph
    // still fit: the recordings area keeps at least this.
    static QSize usableMinimum();

    // The recording is gone (its window closes): nothing reads it any more.
    void detach();
    const recordings::Recording* recording() const { return recording_; }

    graph::CGraphDlg& graph() const { return *graph_; }
    QTableView& dataList() const { return *list_; }
    DataListModel& dataListModel() const { return *model_; }
    QPlainTextEdit& summary() const { return *summary_; }
    QTabBar& tabs() const { return *tabs_; }
    QScrollBar& verticalScrollBar() const { return *v_scroll_; }
    QScrollBar& horizontalScrollBar() const { return *h_scroll_; }
    QPushButton& copyGraphButton() const { return *copy_graph_; }

    void showPage(int page);
    // The scroll bars follow the graph's visible window.
    void syncScrollBars();
    // The recording's rows grew (the list scrolls to the new end) or were replaced.
    void rowsAppended();
    void rowsReset();
    void summaryChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void onVerticalScroll(int position);
    void onHorizontalScroll(int position);

    const recordings::Recording* recording_;
    QTabBar* tabs_;
    graph::CGraphDlg* graph_;
    DataListModel* model_;
    QTableView* list_;
    QPlainTextEdit* summary_;
    QPushButton* copy_graph_;
    QScrollBar* v_scroll_;
    QScrollBar* h_scroll_;
};

}  // namespace md::recordings_ui
