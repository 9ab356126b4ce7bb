// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

#include <array>
#include <cstdint>

class QLineEdit;

namespace md::recordings {
struct CObData;
}  // namespace md::recordings

namespace md::graph {

// The point popup of the Show tool: "Num:", "Time:", "Value:", "Unit:" and
// "Type:" of one point in read-only fields on a pale yellow card, at the
// graph's top-left corner.
class CShowData : public QFrame {
    Q_OBJECT
  public:
    explicit CShowData(QWidget* parent = nullptr);

    void showPoint(std::int64_t number, const recordings::CObData& point);
    // The field texts in the order above (tests read them).
    QString field(int row) const;

  private:
    std::array<QLineEdit*, 5> fields_{};
};

}  // namespace md::graph
