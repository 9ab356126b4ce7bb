// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pdf_output.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <cstdlib>

#include "cli/cli_common.h"
#include "paint/printed_page.h"

namespace md::cli {

QPageSize PdfPageSize(const std::string& name) {
    if (name == "A4") {
        return QPageSize(QPageSize::A4);
    }
    if (name == "Letter") {
        return QPageSize(QPageSize::Letter);
    }
    throw InputError("--page must be A4 or Letter, not " + name);
}

void WritePdf(const std::string& path, const QPageSize& page, int resolution,
              const std::function<void(QPdfWriter&)>& paint) {
    // Fonts and painting need a GUI application; the command never shows a window.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int argc = 1;
    char name[] = "meterdesk-cli";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);

    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        throw Failure("cannot write " + path + ": " + file.errorString().toStdString());
    }
    {
        QPdfWriter writer(&file);
        writer.setPageSize(page);
        writer.setResolution(resolution);
        paint::SetPaperMargins(writer);
        writer.setTitle(QStringLiteral("Multimeter"));
        writer.setCreator(QStringLiteral("meterdesk-cli"));
        paint(writer);
    }
    if (!file.commit()) {
        throw Failure("cannot write " + path + ": " + file.errorString().toStdString());
    }
}

}  // namespace md::cli
