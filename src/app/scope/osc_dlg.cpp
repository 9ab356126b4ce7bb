// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scope/osc_dlg.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>

#include "app/scope/osc_graph.h"
#include "app/scope/scope_dialogs.h"
#include "core/base/spreadsheet_writer.h"
#include "core/recordings/file_io.h"
#include "core/scope/osc_file.h"
#include "core/scope/scope_export.h"
#include "paint/osc_printer.h"
#include "paint/printed_page.h"
#include "paint/scope_view.h"

namespace md::scope_ui {
namespace {

const QColor kWindowColour(177, 176, 190);
constexpr int kFftCapture = 3;
// The graph's place in the window's outer rectangle: 30 pixels in from each
// side, 100 down from the top, 150 shorter than the window.
constexpr int kGraphInset = 30;
constexpr int kGraphTop = 100;
constexpr int kGraphHeightLess = 150;

void WriteCapture(const scope::WaveformRecord& record, const QString& path) {
    recordings::ReplaceFile(QFile::encodeName(path).toStdString(), scope::WriteOsc(record));
}

void WriteWorkbook(const paint::ScopePicture& picture, const QString& path) {
    base::WriteXlsxWorkbook(
        QFile::encodeName(path).toStdString(),
        scope::BuildExportCells(picture.info, picture.shownData(), picture.spectrumView()));
}

}  // namespace

COSCDlg::COSCDlg(QWidget* parent)
    : QWidget(parent, Qt::Window),
      dialogs_(std::make_unique<ScopeFileDialogs>(this)),
      menu_(new QMenuBar(this)),
      graph_(new COSCGraph(this)),
      fft_button_(new QPushButton(QStringLiteral("FFT"), this)),
      undo_button_(new QPushButton(QStringLiteral("UnDo Zoom"), this)),
      live_button_(new QPushButton(QStringLiteral("Live"), this)),
      live_note_(new QLabel(this)),
      caption_(new QLineEdit(this)),
      readout_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("OSC"));
    setObjectName(QStringLiteral("OscWindow"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kWindowColour);
    setPalette(colours);
    setAutoFillBackground(true);
    // Never smaller than what holds the graph's smallest size, so that no
    // edge of the window cuts the graph (its "Fast" and "Slow" stand at the
    // right).
    setMinimumSize(paint::kSmallestGraphWidth + 2 * kGraphInset,
                   paint::kSmallestGraphHeight + kGraphHeightLess);

    buildMenu();
    caption_->setReadOnly(true);
    caption_->setMinimumWidth(
        caption_->fontMetrics().horizontalAdvance(QStringLiteral("00 | 00/00/0000 00:00:00")) + 16);
    caption_->resize(caption_->minimumWidth(), caption_->sizeHint().height());
    fft_button_->resize(fft_button_->sizeHint());
    undo_button_->resize(undo_button_->sizeHint());
    live_button_->resize(live_button_->sizeHint());
    live_button_->setToolTip(QStringLiteral("Show the live captures again"));
    live_button_->hide();
    live_note_->setObjectName(QStringLiteral("OscLiveNote"));
    live_note_->hide();
    readout_->setObjectName(QStringLiteral("OscReadout"));
    connect(fft_button_, &QPushButton::clicked, this, &COSCDlg::toggleSpectrum);
    connect(undo_button_, &QPushButton::clicked, graph_, &COSCGraph::resetView);
    connect(live_button_, &QPushButton::clicked, this, &COSCDlg::liveChosen);
    connect(graph_, &COSCGraph::readoutChanged, readout_, &QLabel::setText);
    resize(900, 620);
}

COSCDlg::~COSCDlg() = default;

void COSCDlg::setDialogs(std::unique_ptr<ScopeDialogs> dialogs) {
    dialogs_ = std::move(dialogs);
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
    connect(print_graph, &QAction::triggered, this, &COSCDlg::printGraph);
    QAction* print_data = file->addAction(QStringLiteral("Print &Data"));
    connect(print_data, &QAction::triggered, this, &COSCDlg::printData);
}

void COSCDlg::saveCapture(const QString& path) const {
    WriteCapture(record_, path);
}

void COSCDlg::exportWorkbook(const QString& path) const {
    WriteWorkbook(graph_->picture(), path);
}

void COSCDlg::saveCurrentOsc() {
    const scope::WaveformRecord shown = record_;
    const QDateTime now = QDateTime::currentDateTime();
    const QString suggested = QString::fromStdString(
        scope::DefaultOscFileName(now.date().year(), now.date().month(), now.date().day(),
                                  now.time().hour(), now.time().minute(), now.time().second()));
    const QString path = dialogs_->capturePath(suggested);
    if (path.isEmpty()) {
        return;
    }
    try {
        WriteCapture(shown, path);
    } catch (const std::exception& error) {
        dialogs_->showError(QString::fromStdString(error.what()));
    }
}

void COSCDlg::exportToExcel() {
    const paint::ScopePicture shown = graph_->picture();
    const QString path = dialogs_->workbookPath();
    if (path.isEmpty()) {
        return;
    }
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        WriteWorkbook(shown, path);
        QGuiApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
        QGuiApplication::restoreOverrideCursor();
        dialogs_->showError(QString::fromStdString(error.what()));
        return;
    }
    emit exported(path);
    // The workbook is written; the desktop's spreadsheet program may show it.
    if (dialogs_->offerToOpen(path) && !dialogs_->openWithDesktop(path)) {
        dialogs_->showError(QStringLiteral("No program on this computer opens %1 (a spreadsheet "
                                           "program such as LibreOffice Calc would). The workbook "
                                           "is saved there.")
                                .arg(QDir::toNativeSeparators(path)));
    }
}

void COSCDlg::printGraph() {
    const paint::ScopePicture shown = graph_->picture();
    QPrinter printer(QPrinter::HighResolution);
    paint::PreparePrinter(printer);
    dialogs_->printPages(printer,
                         [&shown](QPrinter& target) { paint::PrintOscGraph(target, shown); });
}

void COSCDlg::printData() {
    const paint::ScopePicture shown = graph_->picture();
    QPrinter printer(QPrinter::HighResolution);
    paint::PreparePrinter(printer);
    dialogs_->printPages(printer, [&shown](QPrinter& target) {
        paint::PrintOscData(target, shown, paint::PrintMomentOf(QDateTime::currentDateTime()));
    });
}

void COSCDlg::showWaveformView() {
    showCapture(scope::kSampleCount);
    fft_button_->setText(QStringLiteral("FFT"));
    waveform_shown_ = true;
}

void COSCDlg::showCapture(int count) {
    point_count_ = count;
    graph_->showCapture(record_, count);
}

void COSCDlg::setCaption(const QString& text) {
    caption_->setText(text);
    fitCaption();
}

// The caption box starts at three quarters of the width and grows with its
// text up to the window's edge; a text longer still shows its beginning (a
// file's name) and the whole text as a tip.
void COSCDlg::fitCaption() {
    const int wanted =
        caption_->fontMetrics().horizontalAdvance(caption_->text()) + 16;  // frame and margins
    const int room = std::max(caption_->minimumWidth(), width() - caption_->x() - 5);
    caption_->resize(std::clamp(wanted, caption_->minimumWidth(), room), caption_->height());
    caption_->setCursorPosition(0);
    caption_->setToolTip(wanted > caption_->width() ? caption_->text() : QString());
}

void COSCDlg::setLiveCapturesWaiting(int count) {
    live_button_->setVisible(count > 0);
    live_note_->setVisible(count > 0);
    live_note_->setText(count == 1 ? QStringLiteral("1 live capture arrived")
                                   : QStringLiteral("%1 live captures arrived").arg(count));
    live_note_->adjustSize();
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

    graph_->setGeometry(r_left + kGraphInset, client_y(r_top + kGraphTop),
                        r_width - 2 * kGraphInset, r_height - kGraphHeightLess);
    fft_button_->move(3 * r_width / 4 - 2 * fft_button_->width() - 10, client_y(r_top + 60));
    undo_button_->move(3 * r_width / 4 - undo_button_->width() - 5, client_y(r_top + 60));
    caption_->move(3 * r_width / 4, client_y(r_top + 65));
    fitCaption();
    // "Live" (while a memory or a file is shown) stands left of "FFT", its
    // note at the graph's left edge on the same row.
    live_button_->move(fft_button_->x() - live_button_->width() - 5, client_y(r_top + 60));
    live_note_->move(r_left + 30, client_y(r_top + 65));
    // The readout is shown at the client origin, over the label's width.
    readout_->setGeometry(0, menu_height, r_width / 2 - 5, readout_->sizeHint().height());
}

void COSCDlg::resizeEvent(QResizeEvent* /*event*/) {
    layOut();
}

// The frame (caption and borders) is known only once the window is on the
// screen; the layout measured from it is made again then.
void COSCDlg::showEvent(QShowEvent* /*event*/) {
    layOut();
}

void COSCDlg::moveEvent(QMoveEvent* /*event*/) {
    layOut();
}

void COSCDlg::closeEvent(QCloseEvent* event) {
    emit closed();
    event->accept();
}

}  // namespace md::scope_ui
