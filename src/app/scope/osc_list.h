// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <array>

class QToolButton;

namespace md::scope_ui {

// The waveform memory panel: ten picture buttons for the meter's memories
// (four, four and two in rows), each telling whether its slot holds a
// capture and of which type. A click asks for that slot's capture; "Live",
// beside memories 9 and 10, asks for slot 0, the live captures.
class COSCList : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSlots = 10;

    explicit COSCList(QWidget* parent = nullptr);

    // The picture of `slot` (1..10) for a capture of `capture_type`.
    void setSlotPicture(int capture_type, int slot);
    // The picture's text of `slot` ("No store", "HOLD", ...).
    QString slotText(int slot) const;
    QToolButton* slotButton(int slot) const;
    QToolButton* liveButton() const { return live_; }

  signals:
    void slotClicked(int slot);

  private:
    std::array<QToolButton*, kSlots> buttons_{};
    QToolButton* live_;
};

// The slot picture: 56x41, the slot number top right above the type's text,
// on the type's colour. Drawn at `ratio` device pixels per pixel.
QPixmap SlotPixmap(int capture_type, int slot, qreal ratio);

}  // namespace md::scope_ui
