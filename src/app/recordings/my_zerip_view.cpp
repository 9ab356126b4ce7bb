// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recordings/my_zerip_view.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>

#include <algorithm>

#include "app/graph/graph_dlg.h"
#include "app/recordings/data_list_model.h"

namespace md::recordings_ui {
namespace {

// Where the tabs and the button sit; a view too narrow for the button's
// place moves it left, up to the tabs, rather than cut it.
constexpr QPoint kTabsAt(12, 20);
constexpr QRect kCopyGraphButton(330, 20, 110, 28);
constexpr int kButtonGap = 8;
// The graph page keeps at least this height below the tabs.
constexpr int kMinimumPageHeight = 200;
// The pages' top-left corner; the horizontal scroll bar's height and its
// distance from the view's bottom edge.
constexpr QPoint kPageTop(30, 60);
constexpr int kBarHeight = 20;
constexpr int kBarBottomGap = 5;

QTabBar* MakeTabs(QWidget* parent) {
    auto* tabs = new QTabBar(parent);
    tabs->addTab(QStringLiteral("Graph"));
    tabs->addTab(QStringLiteral("Data List"));
    tabs->addTab(QStringLiteral("Summary"));
    tabs->move(kTabsAt);
    tabs->resize(tabs->sizeHint());
    return tabs;
}

// The button's left edge in a view `width` pixels wide.
int CopyGraphX(int width, int tabs_right) {
    return std::clamp(width - kCopyGraphButton.width() - kButtonGap, tabs_right + kButtonGap,
                      kCopyGraphButton.x());
}

QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* parent) {
    auto* bar = new QScrollBar(orientation, parent);
    // Line steps and a dropped thumb move the graph; clicks beside the thumb
    // do nothing, and a dragged thumb moves the graph when it is dropped.
    bar->setSingleStep(1);
    bar->setPageStep(0);
    bar->setTracking(false);
    bar->setRange(0, 0);
    return bar;
}

}  // namespace

CMyZeripView::CMyZeripView(const recordings::Recording* recording, QWidget* parent)
    : QWidget(parent),
      recording_(recording),
      tabs_(MakeTabs(this)),
      graph_(new graph::CGraphDlg(recording != nullptr ? &recording->doc : nullptr, this)),
      model_(new DataListModel(recording != nullptr ? &recording->rows : nullptr, this)),
      list_(new QTableView(this)),
      summary_(new QPlainTextEdit(this)),
      copy_graph_(new QPushButton(QStringLiteral("Copy Graph"), this)),
      v_scroll_(MakeScrollBar(Qt::Vertical, this)),
      h_scroll_(MakeScrollBar(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("RecordingView"));
    setMinimumSize(usableMinimum());
    connect(tabs_, &QTabBar::currentChanged, this, &CMyZeripView::showPage);

    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setShowGrid(true);
    list_->setSortingEnabled(false);
    list_->setWordWrap(false);
    list_->verticalHeader()->hide();
    // Fixed row heights keep a 20000-row list as quick as a short one.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list_->horizontalHeader()->setStretchLastSection(false);
    // A desktop font wider than the 8-point dialog font would cut the longest
    // texts; such a column grows to hold its longest text and the cell margins.
    constexpr int kCellPadding = 16;
    for (int c = 0; c < DataListModel::kColumnCount; ++c) {
        const DataListModel::Column& column = DataListModel::kColumns[c];
        const int needed =
            list_->fontMetrics().horizontalAdvance(QString::fromLatin1(column.longest)) +
            kCellPadding;
        list_->setColumnWidth(c, std::max(column.width, needed));
    }

    summary_->setReadOnly(true);
    summary_->setObjectName(QStringLiteral("Summary"));
    summaryChanged();

    // Enabled by the recording windows when they give it its action (the
    // graph to the clipboard).
    copy_graph_->setEnabled(false);
    copy_graph_->setGeometry(kCopyGraphButton);

    connect(v_scroll_, &QScrollBar::valueChanged, this, &CMyZeripView::onVerticalScroll);
    connect(h_scroll_, &QScrollBar::valueChanged, this, &CMyZeripView::onHorizontalScroll);
    connect(graph_, &graph::CGraphDlg::visibleWindowChanged, this, &CMyZeripView::syncScrollBars);

    showPage(GraphPage);
    syncScrollBars();
}

CMyZeripView::~CMyZeripView() = default;

QSize CMyZeripView::usableMinimum() {
    const QTabBar* tabs = MakeTabs(nullptr);
    const int tabs_right = kTabsAt.x() + tabs->sizeHint().width();
    delete tabs;
    return QSize(tabs_right + 2 * kButtonGap + kCopyGraphButton.width(),
                 60 + kMinimumPageHeight + 20);
}

void CMyZeripView::detach() {
    recording_ = nullptr;
    graph_->detach();
    model_->detach();
}

void CMyZeripView::showPage(int page) {
    if (tabs_->currentIndex() != page) {
        tabs_->setCurrentIndex(page);  // comes back here through currentChanged
        return;
    }
    graph_->setVisible(page == GraphPage);
    v_scroll_->setVisible(page == GraphPage);
    h_scroll_->setVisible(page == GraphPage);
    list_->setVisible(page == DataListPage);
    summary_->setVisible(page == SummaryPage);
}

void CMyZeripView::resizeEvent(QResizeEvent* /*event*/) {
    const int w = width();
    const int h = height();
    const QRect page(kPageTop.x(), kPageTop.y(), std::max(0, w - 60), std::max(0, h - 80));
    list_->setGeometry(page);
    summary_->setGeometry(page);
    // The graph ends where the horizontal bar begins: its bottom margin holds
    // the X labels, which the bar would otherwise cover.
    const int bar_top = h - kBarBottomGap - kBarHeight;
    const int graph_height = std::max(0, bar_top - kPageTop.y());
    graph_->setGeometry(kPageTop.x(), kPageTop.y(), page.width(), graph_height);
    v_scroll_->setGeometry(12, kPageTop.y(), 19, graph_height);
    h_scroll_->setGeometry(kPageTop.x(), bar_top, page.width(), kBarHeight);
    copy_graph_->move(CopyGraphX(w, tabs_->geometry().right()), kCopyGraphButton.y());
}

void CMyZeripView::syncScrollBars() {
    const paint::AxisSet& axes = graph_->axes();
    const paint::ScrollState vertical = paint::VerticalScroll(axes);
    const paint::ScrollState horizontal = paint::HorizontalScroll(axes);
    const QSignalBlocker block_vertical(v_scroll_);
    const QSignalBlocker block_horizontal(h_scroll_);
    v_scroll_->setRange(0, vertical.maximum);
    v_scroll_->setValue(vertical.position);
    h_scroll_->setRange(0, horizontal.maximum);
    h_scroll_->setValue(horizontal.position);
}

void CMyZeripView::onVerticalScroll(int position) {
    graph_->scrollVerticalTo(position);
}

void CMyZeripView::onHorizontalScroll(int position) {
    graph_->scrollHorizontalTo(position);
}

void CMyZeripView::rowsAppended() {
    model_->rowsAppended();
    list_->scrollToBottom();
}

void CMyZeripView::rowsReset() {
    model_->rowsReset();
}

void CMyZeripView::summaryChanged() {
    QString text = recording_ != nullptr ? QString::fromStdString(recording_->summary) : QString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    summary_->setPlainText(text);
}

}  // namespace md::recordings_ui
