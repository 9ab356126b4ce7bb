// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/status_panes.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace md::shell {
namespace {
const QString kIdleText = QStringLiteral("Ready");
}

LinkStatusPane::LinkStatusPane(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("LinkState"));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Wide enough for the longest text, so the bar does not jump.
    setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("Connected to 00:00:00:00:00:00")) + 12);
    present(State::NotConnected);
}

void LinkStatusPane::setNotConnected() {
    present(State::NotConnected);
}

void LinkStatusPane::setConnected(const QString& mac, const QString& adapter) {
    mac_ = mac.toUpper();
    adapter_ = adapter;
    present(State::Connected);
}

void LinkStatusPane::setNoData() {
    if (state_ == State::Connected) {
        present(State::NoData);
    }
}

void LinkStatusPane::dataArrived() {
    if (state_ == State::NoData) {
        present(State::Connected);
    }
}

void LinkStatusPane::present(State state) {
    state_ = state;
    switch (state) {
        case State::NotConnected:
            setText(QStringLiteral("Not connected"));
            break;
        case State::Connected:
            setText(adapter_.isEmpty()
                        ? QStringLiteral("Connected to %1").arg(mac_)
                        : QStringLiteral("Connected to %1 through %2").arg(mac_, adapter_));
            break;
        case State::NoData:
            setText(QStringLiteral("No data"));
            break;
    }
}

QStatusBar* BuildStatusBar(QMainWindow& window, LinkStatusPane* link_status) {
    auto* bar = new QStatusBar(&window);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->addPermanentWidget(link_status);
    // Qt offers no portable way to read the lock keys' state, so the
    // indicator panes keep their place and text but are shown inactive.
    for (const char* text : {"CAPS", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString::fromLatin1(text), bar);
        pane->setObjectName(QString::fromLatin1(text));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(pane->text()) + 12);
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
    }
    // Fly-by help and menu tracking clear the message; the idle text returns.
    QObject::connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& message) {
        if (message.isEmpty()) {
            bar->showMessage(kIdleText);
        }
    });
    bar->showMessage(kIdleText);
    window.setStatusBar(bar);
    return bar;
}

}  // namespace md::shell
