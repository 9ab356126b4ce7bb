// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace md::scope_ui {

// The questions the oscilloscope window's File menu asks. The program uses
// the platform's file dialogs, print preview and message boxes; tests answer
// them directly.
class ScopeDialogs {
  public:
    virtual ~ScopeDialogs() = default;

    // Where "Save Current Osc" writes, `suggested` being the default name;
    // empty when cancelled.
    virtual QString capturePath(const QString& suggested) = 0;
    // Where "Export to excel" writes its workbook; empty when cancelled.
    virtual QString workbookPath() = 0;
    // Shows the pages `paint` draws and prints them where the user chooses.
    // False when cancelled.
    virtual bool printPages(QPrinter& printer, const std::function<void(QPrinter&)>& paint) = 0;
    virtual void showError(const QString& text) = 0;
    // The workbook at `path` is written: true to open it now.
    virtual bool offerToOpen(const QString& path) = 0;
    // Opens `path` in the desktop's program for it; false when none does.
    virtual bool openWithDesktop(const QString& path) = 0;
};

// File dialogs, the print preview and message boxes ("Tip") over `parent`.
class ScopeFileDialogs : public ScopeDialogs {
  public:
    explicit ScopeFileDialogs(QWidget* parent) : parent_(parent) {}

    QString capturePath(const QString& suggested) override;
    QString workbookPath() override;
    bool printPages(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    void showError(const QString& text) override;
    bool offerToOpen(const QString& path) override;
    bool openWithDesktop(const QString& path) override;

  private:
    QWidget* parent_;
};

}  // namespace md::scope_ui
