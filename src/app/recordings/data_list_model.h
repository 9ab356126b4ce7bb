// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "core/recordings/view_texts.h"

namespace md::recordings_ui {

// The "Data List" page as a table model over the rows the recording keeps.
// The recording appends to its rows first; `rowsAppended` then announces the
// new ones, so the table never reads a row it has not been told of.
class DataListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    struct Column {
        const char* title;
        int width;            // pixels at the platform's 8-point dialog font
        const char* longest;  // the widest text the column shows, kept uncut
    };
    static constexpr int kColumnCount = 6;
    static constexpr Column kColumns[kColumnCount] = {
        {"ID", 70, "20000"},          {"Data Time", 150, "12/31/25 23:59:59"},
        {"Unit", 80, "Crest Factor"}, {"Value", 80, "-8888.8888"},
        {"Type", 80, "PeakAverage"},  {"Remark", 60, ""},
    };

    explicit DataListModel(const std::vector<recordings::DataRow>* rows, QObject* parent = nullptr);

    // The recording is gone: the list becomes empty.
    void detach();
    // Rows were added at the end of the recording's rows.
    void rowsAppended();
    // The recording's rows were replaced as a whole.
    void rowsReset();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const std::vector<recordings::DataRow>* rows_;
    int shown_ = 0;
};

}  // namespace md::recordings_ui
