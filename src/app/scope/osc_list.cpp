// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scope/osc_list.h"

#include <QGridLayout>
#include <QPainter>
#include <QToolButton>

#include "core/scope/scope_texts.h"

namespace md::scope_ui {
namespace {

constexpr QSize kPictureSize(56, 41);
const QColor kPanelColour(100, 100, 100);

QColor TypeColour(int capture_type) {
    switch (capture_type) {
        case 1:
            return QColor(112, 48, 160);  // HOLD: purple
        case 2:
            return QColor(230, 120, 20);  // REC: orange
        case 3:
            return QColor(225, 90, 160);  // FFT: pink
        case 4:
            return QColor(40, 90, 200);  // Single: blue
        default:
            return QColor(20, 90, 50);  // No store: dark green
    }
}

}  // namespace

QPixmap SlotPixmap(int capture_type, int slot, qreal ratio) {
    QPixmap pixmap(kPictureSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, kPictureSize.width() - 1, kPictureSize.height() - 1);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(TypeColour(capture_type));
    p.drawRoundedRect(box, 4, 4);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box.adjusted(0, 2, -4, 0), Qt::AlignTop | Qt::AlignRight, QString::number(slot));
    font.setPixelSize(capture_type >= 1 && capture_type <= 4 ? 12 : 10);
    p.setFont(font);
    const scope::SlotPicture picture = scope::SlotPictureFor(capture_type, slot);
    p.drawText(box.adjusted(2, 14, -2, -2), Qt::AlignCenter, QString::fromLatin1(picture.text));
    return pixmap;
}

COSCList::COSCList(QWidget* parent) : QWidget(parent), live_(new QToolButton(this)) {
    setObjectName(QStringLiteral("OscList"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kPanelColour);
    colours.setColor(QPalette::Button, kPanelColour);
    setPalette(colours);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 4, 3, 4);
    grid->setSpacing(2);
    for (int slot = 1; slot <= kSlots; ++slot) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Slot%1").arg(slot));
        button->setAutoRaise(true);
        button->setIconSize(kPictureSize);
        button->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(button, (slot - 1) / 4, (slot - 1) % 4);
        buttons_[static_cast<std::size_t>(slot - 1)] = button;
        connect(button, &QToolButton::clicked, this, [this, slot] { emit slotClicked(slot); });
        setSlotPicture(0, slot);
    }
    live_->setObjectName(QStringLiteral("Live"));
    live_->setText(QStringLiteral("Live"));
    live_->setToolTip(QStringLiteral("Back to the live captures"));
    live_->setFocusPolicy(Qt::NoFocus);
    live_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    live_->setStyleSheet(
        QStringLiteral("QToolButton { color: white; font-weight: bold; "
                       "background: rgb(60, 60, 60); border: 1px solid "
                       "rgb(30, 30, 30); border-radius: 4px; }"));
    grid->addWidget(live_, 2, 2, 1, 2);
    connect(live_, &QToolButton::clicked, this, [this] { emit slotClicked(0); });
}

void COSCList::setSlotPicture(int capture_type, int slot) {
    QToolButton* button = slotButton(slot);
    if (button == nullptr) {
        return;
    }
    // Drawn for the crispest screen the program may meet; Qt scales it down.
    QIcon icon;
    icon.addPixmap(SlotPixmap(capture_type, slot, 1.0));
    icon.addPixmap(SlotPixmap(capture_type, slot, 2.0));
    button->setIcon(icon);
    const QString text = QString::fromLatin1(scope::SlotPictureFor(capture_type, slot).text);
    button->setToolTip(QStringLiteral("Memory %1: %2").arg(slot).arg(text));
    button->setProperty("slotText", text);
}

QString COSCList::slotText(int slot) const {
    const QToolButton* button = slotButton(slot);
    return button != nullptr ? button->property("slotText").toString() : QString();
}

QToolButton* COSCList::slotButton(int slot) const {
    if (slot < 1 || slot > kSlots) {
        return nullptr;
    }
    return buttons_[static_cast<std::size_t>(slot - 1)];
}

}  // namespace md::scope_ui
