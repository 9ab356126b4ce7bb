// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scope/scope_dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "app/printing/print_preview.h"
#include "io/file_folders.h"

namespace md::scope_ui {
namespace {

QString AskSavePath(QWidget* parent, io::FileKind kind, const QString& title,
                    const QString& suggested, const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent, title, io::FileFolders::startPath(kind, suggested), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    io::FileFolders::remember(kind, dialog.selectedFiles().front());
    return dialog.selectedFiles().front();
}

}  // namespace

QString ScopeFileDialogs::capturePath(const QString& suggested) {
    return AskSavePath(parent_, io::FileKind::Recordings, QStringLiteral("Save Current Osc"),
                       suggested, QStringLiteral("Data File(*.osc)"), QStringLiteral("osc"));
}

QString ScopeFileDialogs::workbookPath() {
    return AskSavePath(parent_, io::FileKind::Exports, QStringLiteral("Export to excel"),
                       QStringLiteral("capture.xlsx"), QStringLiteral("Excel Workbook(*.xlsx)"),
                       QStringLiteral("xlsx"));
}

bool ScopeFileDialogs::printPages(QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
    return printing::ShowPrintPreview(printer, parent_, paint);
}

void ScopeFileDialogs::showError(const QString& text) {
    QMessageBox::warning(parent_, QStringLiteral("Tip"), text);
}

bool ScopeFileDialogs::offerToOpen(const QString& path) {
    return QMessageBox::question(parent_, QStringLiteral("Tip"),
                                 QStringLiteral("The capture is exported to %1.\nOpen it now?")
                                     .arg(QDir::toNativeSeparators(path))) == QMessageBox::Yes;
}

bool ScopeFileDialogs::openWithDesktop(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace md::scope_ui
