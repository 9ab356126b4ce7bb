// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

#include "core/scope/waveform_record.h"

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace md::scope_ui {

class COSCGraph;
class ScopeDialogs;

// The "OSC" window: one capture at a time in the scope graph, with "FFT"
// (an FFT capture's 120-bin spectrum and back), "UnDo Zoom", the caption box
// and the point readout. A top-level window of the main frame; closing it
// tells the main frame (closed()), which deletes it a little later.
class COSCDlg : public QWidget {
    Q_OBJECT
  public:
    explicit COSCDlg(QWidget* parent = nullptr);
    ~COSCDlg() override;

    // Replaces the file dialogs, print preview and message boxes (tests
    // answer them directly).
    void setDialogs(std::unique_ptr<ScopeDialogs> dialogs);

    // The capture to show (the window keeps its own copy).
    void setRecord(const scope::WaveformRecord& record) { record_ = record; }
    const scope::WaveformRecord& record() const { return record_; }
    // Shows 300 samples (the waveform view) or 120 spectrum values of the
    // record, and resets the view; another count changes nothing but the view.
    void showCapture(int count);
    // The caption box: as wide as its text, within the window.
    void setCaption(const QString& text);
    // A memory or a file is shown while live captures keep arriving: "Live"
    // is offered and the note counts the captures waiting (0: live again).
    void setLiveCapturesWaiting(int count);
    // "FFT": an FFT capture's spectrum; pressed again ("return"), the waveform.
    void toggleSpectrum();
    // The waveform view with the button reading "FFT" (a memory or a file).
    void showWaveformView();

    // "Save Current Osc": the shown capture (the window's copy, without the
    // cursor moves made in the graph) as a ".osc" file, replaced only when
    // complete. Throws std::runtime_error with a readable message.
    void saveCapture(const QString& path) const;
    // "Export to excel": what the graph shows (its points and texts, as the
    // cursors left them) as an ".xlsx" workbook. Throws std::runtime_error.
    void exportWorkbook(const QString& path) const;

    // The File menu's commands. Each takes its copy of what is shown when
    // chosen, so that a capture arriving while its dialog is open changes
    // nothing of what it writes or prints.
    void saveCurrentOsc();
    void exportToExcel();
    void printGraph();
    void printData();

    COSCGraph& graph() const { return *graph_; }
    QPushButton& fftButton() const { return *fft_button_; }
    QPushButton& undoZoomButton() const { return *undo_button_; }
    QPushButton& liveButton() const { return *live_button_; }
    QLabel& liveNote() const { return *live_note_; }
    QLineEdit& captionBox() const { return *caption_; }
    QLabel& readout() const { return *readout_; }
    QMenuBar& menu() const { return *menu_; }
    int pointCount() const { return point_count_; }
    bool waveformShown() const { return waveform_shown_; }

  signals:
    void closed();
    // "Live": back to the live captures.
    void liveChosen();
    // The capture shown was exported to `path`.
    void exported(const QString& path);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void layOut();
    void fitCaption();
    void buildMenu();

    std::unique_ptr<ScopeDialogs> dialogs_;
    scope::WaveformRecord record_;
    int point_count_ = scope::kSampleCount;
    bool waveform_shown_ = true;
    QMenuBar* menu_;
    COSCGraph* graph_;
    QPushButton* fft_button_;
    QPushButton* undo_button_;
    QPushButton* live_button_;
    QLabel* live_note_;
    QLineEdit* caption_;
    QLabel* readout_;
};

}  // namespace md::scope_ui
