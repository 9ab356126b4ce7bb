// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/dock_page_bar.h"

#include <QTabWidget>

namespace md::shell {

CDockPageBar::CDockPageBar(QWidget* parent)
    : QDockWidget(QStringLiteral("DockPageBar"), parent), pages_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("DockPageBar"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
    pages_->setTabPosition(QTabWidget::South);
    pages_->setDocumentMode(true);
    setWidget(pages_);
}

void CDockPageBar::addPage(QWidget* page, const QString& title) {
    pages_->addTab(page, title);
}

QWidget* CDockPageBar::page(const QString& title) const {
    for (int index = 0; index < pages_->count(); ++index) {
        if (pages_->tabText(index) == title) {
            return pages_->widget(index);
        }
    }
    return nullptr;
}

}  // namespace md::shell
