// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recordings/child_frame.h"

#include <QCloseEvent>

#include "app/recordings/my_zerip_view.h"

namespace md::recordings_ui {

CChildFrame::CChildFrame(CMyZeripView* view, QWidget* parent) : QMdiSubWindow(parent) {
    setWidget(view);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("RecordingWindow"));
}

CMyZeripView* CChildFrame::view() const {
    return qobject_cast<CMyZeripView*>(widget());
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (close_guard_ && !close_guard_()) {
        event->ignore();
        return;
    }
    emit closing();
    QMdiSubWindow::closeEvent(event);
}

}  // namespace md::recordings_ui
