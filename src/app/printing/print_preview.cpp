// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/printing/print_preview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

namespace md::printing {

bool ShowPrintPreview(QPrinter& printer, QWidget* parent,
                      const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    // Large enough to read a page; the window manager may still maximise it.
    if (parent != nullptr) {
        preview.resize(parent->window()->size() * 4 / 5);
    }
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* target) { paint(*target); });
    return preview.exec() == QDialog::Accepted;
}

}  // namespace md::printing
