// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/graph/show_data.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/graph/graph_tools.h"

namespace md::graph {

CShowData::CShowData(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ShowData"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette card = palette();
    card.setColor(QPalette::Window, QColor(255, 255, 202));
    card.setColor(QPalette::WindowText, Qt::black);
    setPalette(card);

    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setVerticalSpacing(3);
    const char* const captions[] = {"Num:", "Time:", "Value:", "Unit:", "Type:"};
    for (std::size_t row = 0; row < fields_.size(); ++row) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMinimumWidth(
            edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00 00:00:00")) + 12);
        fields_[row] = edit;
        layout->addRow(QString::fromLatin1(captions[row]), edit);
    }
    hide();
}

void CShowData::showPoint(std::int64_t number, const recordings::CObData& point) {
    const std::array<std::string, 5> texts = PointDetails(number, point);
    for (std::size_t row = 0; row < fields_.size(); ++row) {
        fields_[row]->setText(QString::fromStdString(texts[row]));
    }
    adjustSize();
    show();
    raise();
}

QString CShowData::field(int row) const {
    return fields_.at(static_cast<std::size_t>(row))->text();
}

}  // namespace md::graph
