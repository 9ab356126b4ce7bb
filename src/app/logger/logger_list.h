// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <array>
#include <optional>
#include <string>

class QMenu;
class QTableWidget;

namespace md::logger_ui {

// The "Logger List" pane: one row per downloaded logger group ("Funtion",
// "Record Time", "Data Points", "SampleRate(sec.)", "Record Address"). A
// double click on a row asks for that group's points by its record address,
// whichever column was clicked; an empty area asks nothing. Its context menu
// opens or saves the group under the mouse, or saves every listed group.
class CLoggerList : public QWidget {
    Q_OBJECT
  public:
    explicit CLoggerList(QWidget* parent = nullptr);

    // A download starts: every row goes.
    void clearRows();
    // A group was downloaded: its row, in the column order above.
    void appendRow(const std::array<std::string, 5>& row);

    QTableWidget& table() const { return *table_; }
    // The record address of a row (column 4 read as leading digits); none
    // for a position outside the rows or a negative number.
    std::optional<int> addressAt(int row) const;
    // The context menu for `row` (-1: no row under the mouse): "Open",
    // "Save Group As…", "Save All Groups…".
    void fillContextMenu(QMenu& menu, int row);

  signals:
    // WM_USER+122: the group at `record_address` was chosen.
    void groupChosen(int record_address);
    void saveGroupChosen(int record_address);
    void saveAllChosen();

  private:
    void onDoubleClick(int row);
    void showContextMenu(const QPoint& position);
    void fitColumn(int column, const QString& text);

    QTableWidget* table_;
};

// A column's text read as a decimal number the way the C library reads one:
// leading digits (after an optional sign), 0 when there are none.
int LeadingNumber(const QString& text);

}  // namespace md::logger_ui
