// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <span>
#include <vector>

namespace md::fft_ui {

// The plot of the FFT analysis dialog: title "FFT Graph", the dotted grid
// with its axis labels, the spectrum maximum and the curve, laid out over the
// whole widget on every paint (so it follows the dialog's size).
class FftPlotView : public QWidget {
    Q_OBJECT
  public:
    explicit FftPlotView(QWidget* parent = nullptr);

    // The spectrum to draw: N magnitudes (power = false) or N/2 decibel
    // values, transform size N, and the spectrum maximum of the last Run
    // (0 before the first: the grid without a curve).
    void setSpectrum(std::span<const double> values, int size, bool power, double maximum);

    // The picture as the screen shows it, for tests and screenshots.
    QImage picture(const QSize& size);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void draw(QPainter& painter, const QRect& rect) const;

    std::vector<double> values_;
    int size_ = 32;
    bool power_ = true;
    double maximum_ = 0.0;
};

}  // namespace md::fft_ui
