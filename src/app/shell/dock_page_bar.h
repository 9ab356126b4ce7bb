// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDockWidget>

class QTabWidget;

namespace md::shell {

// The docking pane on the left edge of the main window: one page per tab
// ("Display", "Logger List").
class CDockPageBar : public QDockWidget {
    Q_OBJECT
  public:
    explicit CDockPageBar(QWidget* parent = nullptr);

    void addPage(QWidget* page, const QString& title);
    QWidget* page(const QString& title) const;
    QTabWidget* pages() const { return pages_; }

  private:
    QTabWidget* pages_;
};

}  // namespace md::shell
