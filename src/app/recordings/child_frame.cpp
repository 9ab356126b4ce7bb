#include "child_frame.h"

#include <QCloseEvent>

#include "my_zerip_view.h"

namespace md {

CChildFrame::CChildFrame(CMyZeripView* view, QWidget* parent) : QMdiSubWindow(parent) {
    setWidget(view);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("RecordingWindow"));
}

CMyZeripView* CChildFrame::view() const {
    return qobject_cast<CMyZeripView*>(widget());
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // Recordings are never marked as changed: closing never asks to save.
    emit closing();
    QMdiSubWindow::closeEvent(event);
}

}  // namespace md
