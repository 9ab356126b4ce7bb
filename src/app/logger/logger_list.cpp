// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/logger/logger_list.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

namespace md::logger_ui {
namespace {

// Counted from 0, so this is the last of the five columns. It must follow the column order in the
// constructor and in the rows given to appendRow(), because addressAt() reads the address back
// from this cell.
constexpr int kAddressColumn = 4;
constexpr int kCellPadding = 12;  // the cell's margins around its text

}  // namespace

// Reads an optional sign and the digits after it, and ignores the rest: " 12 abc" gives 12 and
// "-3" gives -3. Text without a leading number, a lone sign or a value too large for int gives 0.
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
        // The listed width is a minimum: fitColumn() then widens the column if its title needs
        // more room, so it has to come second.
        table_->setColumnWidth(c, columns[c].width);
        fitColumn(c, header->text());
    }
    table_->verticalHeader()->hide();
    // One line per group: texts are cut at the column's edge, never wrapped.
    table_->setWordWrap(false);
    // The pane is narrower than the columns: the list scrolls sideways to
    // them smoothly, pixel by pixel.
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows keep one height, the font's height plus 6 pixels: a 16 pixel font gives rows of 22.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setShowGrid(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setHighlightSections(false);
    connect(table_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int /*column*/) { onDoubleClick(row); });
    // With this policy the table emits customContextMenuRequested, which showContextMenu()
    // answers.
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this, &CLoggerList::showContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
}

// Removes the rows and their items. The headers stay, and so do column widths that earlier rows
// enlarged.
void CLoggerList::clearRows() {
    table_->setRowCount(0);
}

void CLoggerList::appendRow(const std::array<std::string, 5>& row) {
    const int index = table_->rowCount();
    table_->insertRow(index);
    for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c)]));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The table takes ownership of the item, so nothing here deletes it.
        table_->setItem(index, c, item);
        fitColumn(c, item->text());
    }
}

// Only ever widens. In a column of 70 pixels, a text 80 wide sets it to 92, while one 50 wide
// needs 62 and changes nothing.
void CLoggerList::fitColumn(int column, const QString& text) {
    const int wanted = table_->fontMetrics().horizontalAdvance(text) + kCellPadding;
    if (wanted > table_->columnWidth(column)) {
        table_->setColumnWidth(column, wanted);
    }
}

// Empty for a row outside the table, such as the -1 that rowAt() gives below the last row, and for
// a negative address. Address 0 is valid, and a cell without a number also counts as 0.
std::optional<int> CLoggerList::addressAt(int row) const {
    if (row < 0 || row >= table_->rowCount()) {
        return std::nullopt;
    }
    const QTableWidgetItem* address = table_->item(row, kAddressColumn);
    const int number = address != nullptr ? LeadingNumber(address->text()) : 0;
    return number >= 0 ? std::optional(number) : std::nullopt;
}

void CLoggerList::onDoubleClick(int row) {
    // Tests whether there is an address, not its value, so group 0 opens too.
    if (const std::optional<int> address = addressAt(row)) {
        emit groupChosen(*address);
    }
}

void CLoggerList::fillContextMenu(QMenu& menu, int row) {
    const std::optional<int> address = addressAt(row);
    QAction* open = menu.addAction(QStringLiteral("Open"));
    QAction* save = menu.addAction(QStringLiteral("Save Group As\u2026"));
    menu.addSeparator();
    QAction* save_all = menu.addAction(QStringLiteral("Save All Groups\u2026"));
    open->setEnabled(address.has_value());
    save->setEnabled(address.has_value());
    save_all->setEnabled(table_->rowCount() > 0);
    // The address is copied into the handlers, so they do not depend on the row once the menu is
    // built. "Open" emits the same signal as a double click.
    if (address) {
        connect(open, &QAction::triggered, this, [this, a = *address] { emit groupChosen(a); });
        connect(save, &QAction::triggered, this, [this, a = *address] { emit saveGroupChosen(a); });
    }
    connect(save_all, &QAction::triggered, this, &CLoggerList::saveAllChosen);
}

void CLoggerList::showContextMenu(const QPoint& position) {
    const int row = table_->rowAt(position.y());
    // A click below the rows leaves the selection alone; the menu still opens, with only "Save All
    // Groups" possibly enabled.
    if (row >= 0) {
        table_->selectRow(row);
    }
    QMenu menu(this);
    fillContextMenu(menu, row);
    // The position is relative to the viewport, the area below the header, so it is mapped from
    // there. exec() returns after the menu closes, which lets the menu live on the stack.
    menu.exec(table_->viewport()->mapToGlobal(position));
}

}  // namespace md::logger_ui
