#include "app/logger/logger_list.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace md::logger_ui {
namespace {

constexpr int kAddressColumn = 4;

}  // namespace

int LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    int end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+')) {
        ++end;
    }
    while (end < trimmed.size() && trimmed[end].isDigit()) {
        ++end;
    }
    bool ok = false;
    const int number = trimmed.left(end).toInt(&ok);
    return ok ? number : 0;
}

CLoggerList::CLoggerList(QWidget* parent) : QWidget(parent), table_(new QTableWidget(0, 5, this)) {
    setObjectName(QStringLiteral("LoggerList"));
    const struct {
        const char* title;
        int width;
    } columns[] = {{"Funtion", 53},
                   {"Record Time", 130},
                   {"Data Points", 70},
                   {"SampleRate(sec.)", 105},
                   {"Record Address", 95}};
    for (int c = 0; c < 5; ++c) {
        auto* header = new QTableWidgetItem(QString::fromLatin1(columns[c].title));
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table_->setHorizontalHeaderItem(c, header);
        table_->setColumnWidth(c, columns[c].width);
    }
    table_->verticalHeader()->hide();
    // One line per group: texts are cut at the column's edge, never wrapped.
    table_->setWordWrap(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setShowGrid(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setHighlightSections(false);
    connect(table_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int /*column*/) { onDoubleClick(row); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
}

void CLoggerList::clearRows() {
    table_->setRowCount(0);
}

void CLoggerList::appendRow(const std::array<std::string, 5>& row) {
    const int index = table_->rowCount();
    table_->insertRow(index);
    for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c)]));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table_->setItem(index, c, item);
    }
}

void CLoggerList::onDoubleClick(int row) {
    if (row < 0 || row >= table_->rowCount()) {
        return;  // not on a row
    }
    const QTableWidgetItem* address = table_->item(row, kAddressColumn);
    const int number = address != nullptr ? LeadingNumber(address->text()) : 0;
    if (number >= 0) {
        emit groupChosen(number);
    }
}

}  // namespace md::logger_ui
