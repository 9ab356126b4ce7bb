#include "recording_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace md {

const QString FileDialogs::kRecordingFilter = QStringLiteral("Data Files(*.mLog)");
const QString FileDialogs::kExportFilter = QStringLiteral("Data File(*.xls)");
const QString FileDialogs::kCsvFilter = QStringLiteral("CSV File(*.csv)");

QString FileDialogs::openRecordingPath() {
    return QFileDialog::getOpenFileName(parent_, QStringLiteral("Open"), QString(),
                                        kRecordingFilter);
}

QString FileDialogs::saveRecordingPath(const QString& suggested) {
    QFileDialog dialog(parent_, QStringLiteral("Save As"), suggested, kRecordingFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("mLog"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

RecordingDialogs::ExportTarget ExportTargetFor(const QString& path, bool csv_filter_chosen) {
    const std::optional<ExportFormat> typed = ExportFormatOfPath(QFile::encodeName(path).toStdString());
    return {path, typed.value_or(csv_filter_chosen ? ExportFormat::Csv : ExportFormat::Xls)};
}

RecordingDialogs::ExportTarget FileDialogs::exportPath(const QString& suggested) {
    QFileDialog dialog(parent_, QStringLiteral("Export To Excel"), suggested,
                       kExportFilter + QStringLiteral(";;") + kCsvFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    // The suffix follows the chosen kind of file.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        dialog.setDefaultSuffix(f == kCsvFilter ? QStringLiteral("csv") : QStringLiteral("xls"));
    });
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return ExportTargetFor(dialog.selectedFiles().value(0),
                           dialog.selectedNameFilter() == kCsvFilter);
}

void FileDialogs::showError(const QString& text) {
    QMessageBox::warning(parent_, QStringLiteral("Tip"), text);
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

}  // namespace md
