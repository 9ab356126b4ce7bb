// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recordings/data_list_model.h"

namespace md::recordings_ui {
namespace {

int RowCountOf(const std::vector<recordings::DataRow>* rows) {
    return rows == nullptr ? 0 : static_cast<int>(rows->size());
}

}  // namespace

DataListModel::DataListModel(const std::vector<recordings::DataRow>* rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), shown_(RowCountOf(rows)) {}

void DataListModel::detach() {
    beginResetModel();
    rows_ = nullptr;
    shown_ = 0;
    endResetModel();
}

void DataListModel::rowsAppended() {
    const int total = RowCountOf(rows_);
    if (total < shown_) {
        rowsReset();
        return;
    }
    if (total == shown_) {
        return;
    }
    beginInsertRows({}, shown_, total - 1);
    shown_ = total;
    endInsertRows();
}

void DataListModel::rowsReset() {
    beginResetModel();
    shown_ = RowCountOf(rows_);
    endResetModel();
}

int DataListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int DataListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DataListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || rows_ == nullptr || !index.isValid() || index.row() >= shown_) {
        return {};
    }
    const recordings::DataRow& row = (*rows_)[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case 0:
            return QString::fromStdString(row.id);
        case 1:
            return QString::fromStdString(row.time);
        case 2:
            return QString::fromStdString(row.unit);
        case 3:
            return QString::fromStdString(row.value);
        case 4:
            return QString::fromStdString(row.function);
        default:
            return QString();  // "Remark" stays empty
    }
}

QVariant DataListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kColumnCount) {
        return {};
    }
    return QString::fromLatin1(kColumns[section].title);
}

}  // namespace md::recordings_ui
