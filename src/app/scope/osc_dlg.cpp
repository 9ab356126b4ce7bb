#include "app/scope/osc_dlg.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

#include "app/printing/printed_page.h"
#include "app/scope/osc_graph.h"
#include "app/scope/osc_printer.h"
#include "core/base/spreadsheet_writer.h"
#include "core/recordings/file_io.h"
#include "core/scope/osc_file.h"
#include "core/scope/scope_export.h"

namespace md::scope_ui {
namespace {

const QColor kWindowColour(177, 176, 190);
constexpr int kFftCapture = 3;
constexpr double kSpectrumTop = 200;

}  // namespace

COSCDlg::COSCDlg(QWidget* parent)
    : QWidget(parent, Qt::Window),
      menu_(new QMenuBar(this)),
      graph_(new COSCGraph(this)),
      fft_button_(new QPushButton(QStringLiteral("FFT"), this)),
      undo_button_(new QPushButton(QStringLiteral("UnDo Zoom"), this)),
      caption_(new QLineEdit(this)),
      readout_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("OSC"));
    setObjectName(QStringLiteral("OscWindow"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kWindowColour);
    setPalette(colours);
    setAutoFillBackground(true);

    buildMenu();
    caption_->setReadOnly(true);
    caption_->setMinimumWidth(
        caption_->fontMetrics().horizontalAdvance(QStringLiteral("00 | 00/00/0000 00:00:00")) + 16);
    caption_->resize(caption_->minimumWidth(), caption_->sizeHint().height());
    fft_button_->resize(fft_button_->sizeHint());
    undo_button_->resize(undo_button_->sizeHint());
    readout_->setObjectName(QStringLiteral("OscReadout"));
    connect(fft_button_, &QPushButton::clicked, this, &COSCDlg::toggleSpectrum);
    connect(undo_button_, &QPushButton::clicked, graph_, &COSCGraph::resetView);
    connect(graph_, &COSCGraph::readoutChanged, readout_, &QLabel::setText);
    resize(900, 620);
}

void COSCDlg::buildMenu() {
    QMenu* file = menu_->addMenu(QStringLiteral("&File"));
    QAction* save = file->addAction(QStringLiteral("Save Current Osc"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &COSCDlg::saveCurrentOsc);
    QAction* excel = file->addAction(QStringLiteral("&Export to excel"));
    connect(excel, &QAction::triggered, this, &COSCDlg::exportToExcel);
    file->addSeparator();
    QAction* print_graph = file->addAction(QStringLiteral("Print &Graph"));
    connect(print_graph, &QAction::triggered, this, [this] {
        printPreviewed([this](QPrinter& printer) { PrintOscGraph(printer, *graph_); });
    });
    QAction* print_data = file->addAction(QStringLiteral("Print &Data"));
    connect(print_data, &QAction::triggered, this, [this] {
        printPreviewed([this](QPrinter& printer) {
            PrintOscData(printer, *graph_, printing::PrintMomentOf(QDateTime::currentDateTime()));
        });
    });
}

bool COSCDlg::printPreviewed(const std::function<void(QPrinter&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Multimeter"));
    return printing::ShowPrintPreview(printer, this, paint);
}

void COSCDlg::saveCapture(const QString& path) const {
    recordings::ReplaceFile(QFile::encodeName(path).toStdString(), scope::WriteOsc(record_));
}

void COSCDlg::exportWorkbook(const QString& path) const {
    const std::vector<double> shown = graph_->shownData();
    base::WriteXlsxWorkbook(
        QFile::encodeName(path).toStdString(),
        scope::BuildExportCells(graph_->info(), shown, point_count_ == scope::kSpectrumCount));
}

void COSCDlg::saveCurrentOsc() {
    const QDateTime now = QDateTime::currentDateTime();
    const QString suggested = QString::fromStdString(
        scope::DefaultOscFileName(now.date().year(), now.date().month(), now.date().day(),
                                  now.time().hour(), now.time().minute(), now.time().second()));
    QFileDialog dialog(this, QStringLiteral("Save Current Osc"), suggested,
                       QStringLiteral("Data File(*.osc)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("osc"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    try {
        saveCapture(dialog.selectedFiles().front());
    } catch (const std::exception& error) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error.what()));
    }
}

void COSCDlg::exportToExcel() {
    QFileDialog dialog(this, QStringLiteral("Export to excel"), QStringLiteral("capture.xlsx"),
                       QStringLiteral("Excel Workbook(*.xlsx)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().front();
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        exportWorkbook(path);
        QGuiApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
        QGuiApplication::restoreOverrideCursor();
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error.what()));
        return;
    }
    // The workbook is written; the desktop's spreadsheet program may show it.
    if (QMessageBox::question(this, windowTitle(),
                              QStringLiteral("The capture is exported to %1.\nOpen it now?")
                                  .arg(QDir::toNativeSeparators(path))) == QMessageBox::Yes) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
}

void COSCDlg::showWaveformView() {
    showCapture(scope::kSampleCount);
    fft_button_->setText(QStringLiteral("FFT"));
    waveform_shown_ = true;
}

void COSCDlg::showCapture(int count) {
    point_count_ = count;
    const scope::WaveformInfo& info = record_.info;
    if (count == scope::kSampleCount) {
        graph_->setPoints(record_.samples.data(), count, -4 * info.volts_per_div,
                          4 * info.volts_per_div, info);
    } else if (count == scope::kSpectrumCount) {
        graph_->setPoints(record_.spectrum.data(), count, 0, kSpectrumTop, info);
    } else {
        graph_->setPoints(nullptr, count, 0, 0, info);
    }
}

void COSCDlg::setCaption(const QString& text) {
    caption_->setText(text);
}

void COSCDlg::toggleSpectrum() {
    if (waveform_shown_) {
        if (record_.info.capture_type != kFftCapture) {
            return;  // only an FFT capture carries a spectrum
        }
        showCapture(scope::kSpectrumCount);
        fft_button_->setText(QStringLiteral("return"));
        waveform_shown_ = false;
    } else {
        showCapture(scope::kSampleCount);
        fft_button_->setText(QStringLiteral("FFT"));
        waveform_shown_ = true;
    }
}

void COSCDlg::layOut() {
    // Positions follow the window's outer rectangle R in client coordinates
    // (left and top negative by the frame, the caption and the menu).
    const int menu_height = menu_->sizeHint().height();
    menu_->setGeometry(0, 0, width(), menu_height);
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const int r_left = frame.left() - client.left();
    const int r_top = frame.top() - client.top() - menu_height;
    const int r_width = frame.width();
    const int r_height = frame.height();
    auto client_y = [menu_height](int y) { return y + menu_height; };  // below the menu

    graph_->setGeometry(r_left + 30, client_y(r_top + 100), r_width - 60, r_height - 150);
    fft_button_->move(3 * r_width / 4 - 2 * fft_button_->width() - 10, client_y(r_top + 60));
    undo_button_->move(3 * r_width / 4 - undo_button_->width() - 5, client_y(r_top + 60));
    caption_->move(3 * r_width / 4, client_y(r_top + 65));
    // The readout is shown at the client origin, over the label's width.
    readout_->setGeometry(0, menu_height, r_width / 2 - 5, readout_->sizeHint().height());
}

void COSCDlg::resizeEvent(QResizeEvent* /*event*/) {
    layOut();
}

void COSCDlg::closeEvent(QCloseEvent* event) {
    emit closed();
    event->accept();
}

}  // namespace md::scope_ui
