// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recordings/recording_dialogs.h"

#include "app/fft/fft_dlg.h"
#include "app/graph/color_setting.h"
#include "app/printing/print_preview.h"
#include "io/file_folders.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>

#include <memory>
#include <new>

namespace md::recordings_ui {

const QString FileDialogs::kRecordingFilter = QStringLiteral("Data Files(*.mLog)");
const QString FileDialogs::kExportFilter = QStringLiteral("Data File(*.xls)");
const QString FileDialogs::kWorkbookFilter = QStringLiteral("Excel Workbook(*.xlsx)");
const QString FileDialogs::kCsvFilter = QStringLiteral("CSV File(*.csv)");

namespace {

// The export filters in the order the dialog offers them, with their formats
// and the suffix each adds to a name typed without one.
struct ExportFilter {
    const QString& filter;
    recordings::ExportFormat format;
    const char* suffix;
};

const ExportFilter& ExportFilterOf(const QString& filter) {
    static const ExportFilter kFilters[] = {
        {FileDialogs::kExportFilter, recordings::ExportFormat::Xls, "xls"},
        {FileDialogs::kWorkbookFilter, recordings::ExportFormat::Xlsx, "xlsx"},
        {FileDialogs::kCsvFilter, recordings::ExportFormat::Csv, "csv"},
    };
    for (const ExportFilter& entry : kFilters) {
        if (entry.filter == filter) {
            return entry;
        }
    }
    return kFilters[0];
}

}  // namespace

QString FileDialogs::openRecordingPath() {
    // Saved oscilloscope captures open too (in the oscilloscope window).
    const QString path = QFileDialog::getOpenFileName(
        parent_, QStringLiteral("Open"), io::FileFolders::startPath(io::FileKind::Recordings),
        kRecordingFilter + QStringLiteral(";;Oscilloscope Files(*.osc)"));
    io::FileFolders::remember(io::FileKind::Recordings, path);
    return path;
}

QString FileDialogs::saveRecordingPath(const QString& suggested) {
    QFileDialog dialog(parent_, QStringLiteral("Save As"),
                       io::FileFolders::startPath(io::FileKind::Recordings, suggested),
                       kRecordingFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("mLog"));
    const QString path =
        dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    io::FileFolders::remember(io::FileKind::Recordings, path);
    return path;
}

RecordingDialogs::ExportTarget ExportTargetFor(const QString& path,
                                               recordings::ExportFormat filter_format) {
    const std::optional<recordings::ExportFormat> typed =
        recordings::ExportFormatOfPath(QFile::encodeName(path).toStdString());
    return {path, typed.value_or(filter_format)};
}

RecordingDialogs::ExportTarget FileDialogs::exportPath(const QString& suggested) {
    QFileDialog dialog(parent_, QStringLiteral("Export To Excel"),
                       io::FileFolders::startPath(io::FileKind::Exports, suggested),
                       QStringList{kExportFilter, kWorkbookFilter, kCsvFilter}.join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    // The suffix follows the chosen kind of file.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        dialog.setDefaultSuffix(QString::fromLatin1(ExportFilterOf(f).suffix));
    });
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    io::FileFolders::remember(io::FileKind::Exports, dialog.selectedFiles().value(0));
    return ExportTargetFor(dialog.selectedFiles().value(0),
                           ExportFilterOf(dialog.selectedNameFilter()).format);
}

void FileDialogs::showError(const QString& text) {
    QMessageBox::warning(parent_, QStringLiteral("Tip"), text);
}

QString FileDialogs::folderPath(const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent_, title, start);
}

RecordingDialogs::ReplaceAnswer FileDialogs::askReplace(const QString& name, bool others_follow) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (others_follow) {
        buttons |= QMessageBox::YesToAll | QMessageBox::NoToAll;
    }
    buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(
        parent_, QStringLiteral("Tip"),
        QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name), buttons,
        QMessageBox::No)) {
        case QMessageBox::Yes:
            return ReplaceAnswer::Replace;
        case QMessageBox::YesToAll:
            return ReplaceAnswer::ReplaceAll;
        case QMessageBox::No:
            return ReplaceAnswer::Skip;
        case QMessageBox::NoToAll:
            return ReplaceAnswer::SkipAll;
        default:
            return ReplaceAnswer::Cancel;
    }
}

void FileDialogs::showTip(const QString& text) {
    QMessageBox::information(parent_, QStringLiteral("Tip"), text);
}

RecordingDialogs::CloseAnswer FileDialogs::askBeforeClosing(const QStringList& titles) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tip"), QString(), QMessageBox::NoButton,
                    parent_);
    QAbstractButton* save = nullptr;
    QAbstractButton* discard = nullptr;
    if (titles.size() == 1) {
        box.setText(QStringLiteral("\"%1\" holds points that were never saved.\n\n"
                                   "Save them before it closes?")
                        .arg(titles.front()));
        save = box.addButton(QMessageBox::Save);
        discard = box.addButton(QMessageBox::Discard);
    } else {
        box.setText(QStringLiteral("These recordings hold points that were never saved:\n\n%1\n\n"
                                   "Save them before they close?")
                        .arg(titles.join(QLatin1Char('\n'))));
        save = box.addButton(QMessageBox::SaveAll);
        discard = box.addButton(QStringLiteral("Discard All"), QMessageBox::DestructiveRole);
    }
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(qobject_cast<QPushButton*>(save));
    box.exec();
    if (box.clickedButton() == save) {
        return CloseAnswer::Save;
    }
    return box.clickedButton() == discard ? CloseAnswer::Discard : CloseAnswer::Cancel;
}

bool FileDialogs::editGraphSettings(graph::GraphSettings& settings,
                                    const recordings::CMyZeripDoc& doc,
                                    const paint::AxisSet& axes) {
    graph::CColorSetting dialog(&doc, settings, axes, parent_);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    settings = dialog.settings();
    return true;
}

void FileDialogs::analyseSpectrum(const recordings::CMyZeripDoc& doc, int first, int last,
                                  const QString& folder) {
    std::unique_ptr<fft_ui::CFFTDlg> dialog;
    try {
        dialog = std::make_unique<fft_ui::CFFTDlg>(doc, first, last, folder, parent_);
    } catch (const std::bad_alloc&) {
        // The analysis buffers are obtained together: one message, no dialog.
        QMessageBox::warning(parent_, QString(),
                             QString::fromLatin1(fft::kAllocationFailedMessage));
        return;
    }
    dialog->exec();
}

bool FileDialogs::printPages(QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
    return printing::ShowPrintPreview(printer, parent_, paint);
}

bool FileDialogs::offerRecovery(const QStringList& titles) {
    const QString text = QStringLiteral(
                             "The program ended while these recordings were not saved:\n\n%1\n\n"
                             "Open them again now? (No discards them.)")
                             .arg(titles.join(QLatin1Char('\n')));
    return QMessageBox::question(parent_, QStringLiteral("Tip"), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace md::recordings_ui
