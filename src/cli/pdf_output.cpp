// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pdf_output.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>

#include <cstdlib>
#include <stdexcept>

#include "cli/cli_common.h"
#include "core/recordings/file_io.h"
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

    // The pages are made in memory and written as every other file is: whole,
    // under a short temporary name, then renamed over the target.
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pages);
        writer.setPageSize(page);
        writer.setResolution(resolution);
        paint::SetPaperMargins(writer);
        writer.setTitle(QStringLiteral("Multimeter"));
        writer.setCreator(QStringLiteral("meterdesk-cli"));
        paint(writer);
    }
    try {
        recordings::ReplaceFile(path, std::string_view(pages.data().constData(),
                                                       static_cast<std::size_t>(pages.size())));
    } catch (const std::runtime_error& error) {
        throw Failure(error.what());
    }
}

}  // namespace md::cli
