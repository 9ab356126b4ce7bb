// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "core/fft/fft_spectra.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace md::recordings {
class CMyZeripDoc;
}  // namespace md::recordings

namespace md::fft_ui {

class FftPlotView;

// "FFT Analysis": the spectrum of the recorded values from point `first` to
// point `last` of a recording. "Run" computes the power spectrum (averaged
// over S windowed segments, in dB) or the magnitude spectrum with the chosen
// size and window, through the same core as `meterdesk-cli fft`; the radio
// buttons only choose which of the two the plot shows. "Save Spectrum..."
// writes the shown spectrum as CSV. The dialog can be resized and keeps its
// size for the next opening; nothing else carries over.
class CFFTDlg : public QDialog {
    Q_OBJECT
  public:
    // `first` < `last` must be points of list 0 (std::invalid_argument
    // otherwise). Throws std::bad_alloc when the analysis buffers cannot be
    // obtained. `csv_folder` is where "Save Spectrum..." starts.
    CFFTDlg(const recordings::CMyZeripDoc& doc, int first, int last, const QString& csv_folder,
            QWidget* parent = nullptr);
    // The same for values taken elsewhere (a range of a whole run): at least
    // two, the first recorded at `start_time`, the last at `finish_time`.
    CFFTDlg(std::vector<double> selection, const QString& start_time, const QString& finish_time,
            const QString& csv_folder, QWidget* parent = nullptr);
    ~CFFTDlg() override;

    // "Run": read the options, compute, show.
    void run();
    // "Save Spectrum...": the file dialog, then the CSV. True when written.
    bool saveSpectrum();
    // The spectrum the plot shows: N magnitudes or N/2 decibel values of the
    // last Run, of the kind the radio buttons choose.
    std::vector<double> shownSpectrum() const;
    // Writes shownSpectrum() as CSV to `path` (replaced only when complete).
    // Throws std::runtime_error with a readable message.
    void writeSpectrum(const QString& path) const;

    const fft::FftAnalysis& analysis() const { return *analysis_; }
    QLineEdit& startTime() const { return *start_time_; }
    QLineEdit& finishTime() const { return *finish_time_; }
    QLineEdit& number() const { return *number_; }
    QComboBox& sizeList() const { return *size_list_; }
    QComboBox& filterList() const { return *filter_list_; }
    QComboBox& overlapList() const { return *overlap_list_; }
    QComboBox& segmentsList() const { return *segments_list_; }
    QRadioButton& powerButton() const { return *power_button_; }
    QRadioButton& frequencyButton() const { return *frequency_button_; }
    QPushButton& runButton() const { return *run_button_; }
    QPushButton& saveButton() const { return *save_button_; }
    FftPlotView& plot() const { return *plot_; }

  protected:
    void done(int result) override;

  private:
    QWidget* buildOptions();
    void showSpectrum();

    std::vector<double> selection_;
    QString csv_folder_;
    std::unique_ptr<fft::FftAnalysis> analysis_;
    // N of the last Run (32 before the first), and `power` as the radio
    // buttons set it.
    int size_ = 32;
    bool power_ = true;
    bool computed_ = false;

    QLineEdit* start_time_;
    QLineEdit* finish_time_;
    QLineEdit* number_;
    QComboBox* size_list_;
    QComboBox* filter_list_;
    QComboBox* overlap_list_;
    QComboBox* segments_list_;
    QRadioButton* power_button_;
    QRadioButton* frequency_button_;
    QPushButton* run_button_;
    QPushButton* save_button_;
    FftPlotView* plot_;
};

}  // namespace md::fft_ui
