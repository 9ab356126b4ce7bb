#pragma once

#include <QWidget>

#include <array>
#include <string>

class QTableWidget;

namespace md::logger_ui {

// The "Logger List" pane: one row per downloaded logger group ("Funtion",
// "Record Time", "Data Points", "SampleRate(sec.)", "Record Address"). A
// double click on a row asks for that group's points by its record address,
// whichever column was clicked; an empty area asks nothing.
class CLoggerList : public QWidget {
    Q_OBJECT
  public:
    explicit CLoggerList(QWidget* parent = nullptr);

    // A download starts: every row goes.
    void clearRows();
    // A group was downloaded: its row, in the column order above.
    void appendRow(const std::array<std::string, 5>& row);

    QTableWidget& table() const { return *table_; }

  signals:
    // WM_USER+122: the group at `record_address` was chosen.
    void groupChosen(int record_address);

  private:
    void onDoubleClick(int row);

    QTableWidget* table_;
};

// A column's text read as a decimal number the way the C library reads one:
// leading digits (after an optional sign), 0 when there are none.
int LeadingNumber(const QString& text);

}  // namespace md::logger_ui
