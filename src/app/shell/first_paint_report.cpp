// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/first_paint_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace md::shell {

FirstPaintReport::FirstPaintReport(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        QCoreApplication::instance()->removeEventFilter(this);
        // Told once the event loop is back, after the painted window was flushed.
        QTimer::singleShot(0, this, [] {
            std::puts("painted");
            std::fflush(stdout);
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace md::shell
