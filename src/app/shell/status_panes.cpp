#include "status_panes.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace md {
namespace {
const QString kIdleText = QStringLiteral("Ready");
}

QStatusBar* BuildStatusBar(QMainWindow& window) {
    auto* bar = new QStatusBar(&window);
    bar->setObjectName(QStringLiteral("StatusBar"));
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

}  // namespace md
