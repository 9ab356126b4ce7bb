// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fft/fft_dlg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

#include "app/fft/fft_plot_view.h"
#include "core/fft/spectrum_csv.h"
#include "core/recordings/file_io.h"
#include "core/recordings/zerip_doc.h"
#include "io/file_folders.h"

namespace md::fft_ui {
namespace {

// The size the dialog had when it was last closed (none yet: the default).
QSize& RememberedSize() {
    static QSize size;
    return size;
}
constexpr QSize kDefaultSize(900, 560);

QComboBox* MakeList(const QStringList& entries, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    list->setCurrentIndex(0);
    return list;
}

QLineEdit* MakeField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    return field;
}

// Points `first` < `last` of list 0 (std::invalid_argument otherwise).
void CheckRange(const recordings::CMyZeripDoc& doc, int first, int last) {
    if (first < 0 || first >= last || static_cast<std::size_t>(last) >= doc.list0().size()) {
        throw std::invalid_argument("the FFT range must run from a point to a later one");
    }
}

std::vector<double> SelectionOf(const recordings::CMyZeripDoc& doc, int first, int last) {
    CheckRange(doc, first, last);
    return doc.values(static_cast<std::size_t>(first), static_cast<std::size_t>(last));
}

// The time text of point `index` of the range first..last.
QString TimeOf(const recordings::CMyZeripDoc& doc, int first, int last, int index) {
    CheckRange(doc, first, last);
    return QString::fromStdString(doc.list0()[static_cast<std::size_t>(index)].time);
}

}  // namespace

CFFTDlg::CFFTDlg(const recordings::CMyZeripDoc& doc, int first, int last, const QString& csv_folder,
                 QWidget* parent)
    : CFFTDlg(SelectionOf(doc, first, last), TimeOf(doc, first, last, first),
              TimeOf(doc, first, last, last), csv_folder, parent) {}

CFFTDlg::CFFTDlg(std::vector<double> selection, const QString& start_time,
                 const QString& finish_time, const QString& csv_folder, QWidget* parent)
    : QDialog(parent), selection_(std::move(selection)), csv_folder_(csv_folder) {
    if (selection_.size() < 2) {
        throw std::invalid_argument("the FFT range must run from a point to a later one");
    }
    analysis_ = std::make_unique<fft::FftAnalysis>();  // every buffer, now or never

    setWindowTitle(QStringLiteral("FFT Analysis"));
    setObjectName(QStringLiteral("FftDialog"));
    setSizeGripEnabled(true);
    plot_ = new FftPlotView(this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(plot_, 1);
    layout->addWidget(buildOptions());

    start_time_->setText(start_time);
    finish_time_->setText(finish_time);
    number_->setText(QString::number(selection_.size()));

    resize(RememberedSize().isValid() ? RememberedSize() : kDefaultSize);
    showSpectrum();
}

CFFTDlg::~CFFTDlg() = default;

QWidget* CFFTDlg::buildOptions() {
    auto* column = new QWidget(this);
    auto* options = new QGroupBox(QStringLiteral("FFT Options"), column);
    auto* form = new QFormLayout(options);
    start_time_ = MakeField(options);
    finish_time_ = MakeField(options);
    number_ = MakeField(options);
    size_list_ = MakeList({"32", "64", "128", "256", "512", "1024", "2048"}, options);
    filter_list_ = MakeList(
        {"None", "Hamming", "Hanning", "Triangle", "Blackman", "4 term Blackman-Harris"}, options);
    // Two lists the dialog keeps hidden: the overlap (no effect) and S, the
    // number of segments the power spectrum averages.
    overlap_list_ = MakeList({"0%", "25%", "50%"}, options);
    segments_list_ = MakeList({"16", "32", "64", "128", "256", "512"}, options);
    form->addRow(QStringLiteral("Start Time"), start_time_);
    form->addRow(QStringLiteral("Finish Time"), finish_time_);
    form->addRow(QStringLiteral("Number"), number_);
    form->addRow(QStringLiteral("FFT size"), size_list_);
    form->addRow(QStringLiteral("Filter"), filter_list_);
    form->addRow(QStringLiteral("Overlap"), overlap_list_);
    form->addRow(QStringLiteral("Sample Rate"), segments_list_);
    form->setRowVisible(overlap_list_, false);
    form->setRowVisible(segments_list_, false);
    power_button_ = new QRadioButton(QStringLiteral("Power Spectrum"), options);
    frequency_button_ = new QRadioButton(QStringLiteral("Frequency Spectrum"), options);
    power_button_->setChecked(power_);
    form->addRow(power_button_);
    form->addRow(frequency_button_);
    connect(power_button_, &QRadioButton::toggled, this, [this](bool checked) {
        power_ = checked;
        showSpectrum();  // the other kind's buffer, with the last Run's maximum
    });

    run_button_ = new QPushButton(QStringLiteral("Run"), column);
    run_button_->setDefault(true);
    connect(run_button_, &QPushButton::clicked, this, &CFFTDlg::run);
    save_button_ = new QPushButton(QStringLiteral("Save Spectrum..."), column);
    save_button_->setEnabled(false);
    save_button_->setToolTip(QStringLiteral("Write the shown spectrum as CSV (bin, value)"));
    connect(save_button_, &QPushButton::clicked, this, &CFFTDlg::saveSpectrum);
    auto* close = new QPushButton(QStringLiteral("Close"), column);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(options);
    layout->addWidget(run_button_);
    layout->addWidget(save_button_);
    layout->addStretch(1);
    layout->addWidget(close);
    return column;
}

void CFFTDlg::run() {
    fft::SpectrumSettings settings;
    settings.size = size_list_->currentText().toInt();
    settings.window = static_cast<fft::FftWindow>(filter_list_->currentIndex() - 1);
    settings.power = power_;
    settings.segments = segments_list_->currentText().toInt();
    analysis_->run(selection_, settings);
    size_ = settings.size;
    computed_ = true;
    save_button_->setEnabled(true);
    showSpectrum();
}

std::vector<double> CFFTDlg::shownSpectrum() const {
    const auto values = power_
                            ? analysis_->powerSpectrum().first(static_cast<std::size_t>(size_ / 2))
                            : analysis_->spectrum().first(static_cast<std::size_t>(size_));
    return std::vector<double>(values.begin(), values.end());
}

void CFFTDlg::showSpectrum() {
    plot_->setSpectrum(shownSpectrum(), size_, power_, analysis_->spectrumMaximum());
}

void CFFTDlg::writeSpectrum(const QString& path) const {
    recordings::ReplaceFile(QFile::encodeName(path).toStdString(),
                            fft::SpectrumCsv(shownSpectrum(), power_));
}

bool CFFTDlg::saveSpectrum() {
    if (!computed_) {
        return false;
    }
    // The folder of the last export, or else the recording's own.
    const QString exports = io::FileFolders::folder(io::FileKind::Exports);
    const QString suggested = QDir(exports.isEmpty() ? csv_folder_ : exports)
                                  .filePath(power_ ? QStringLiteral("power spectrum.csv")
                                                   : QStringLiteral("frequency spectrum.csv"));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Spectrum"),
                                                      suggested, QStringLiteral("CSV File(*.csv)"));
    if (path.isEmpty()) {
        return false;
    }
    io::FileFolders::remember(io::FileKind::Exports, path);
    try {
        writeSpectrum(path);
    } catch (const std::runtime_error& error) {
        QMessageBox::warning(this, QStringLiteral("Save Spectrum"),
                             QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

void CFFTDlg::done(int result) {
    RememberedSize() = size();
    QDialog::done(result);
}

}  // namespace md::fft_ui
