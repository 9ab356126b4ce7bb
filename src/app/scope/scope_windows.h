#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <string>

#include "core/scope/waveform_record.h"

class QWidget;

namespace md::scope_ui {

class COSCDlg;

// The main frame's oscilloscope side: the store of the live capture and the
// ten waveform memories, and the one "OSC" window. Each waveform block is
// decoded into the store; the live capture (slot 0) is shown in the window,
// which is created when needed and placed where `placement` says. A closed
// window is deleted 500 ms later; the store stays.
class ScopeWindows : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDeleteDelayMs = 500;  // timer 10

    // The window belongs to `owner`; `placement` gives its frame rectangle
    // for each live capture.
    ScopeWindows(QWidget* owner, std::function<QRect()> placement, QObject* parent = nullptr);
    ~ScopeWindows() override;

    // One "e0e0" block from the meter.
    void onWaveformBlock(const std::string& text);
    // A memory button: the capture of `slot` (1..10) in the window, in the
    // waveform view; nothing for a slot without a capture.
    void showSlot(int slot);
    // A saved ".osc" file in the window; a damaged or unreadable file gives
    // a message and shows nothing. True when shown.
    bool openFile(const QString& path);

    const scope::WaveformStore& store() const { return store_; }
    // The window, or null when there is none (never made, or deleted after closing).
    COSCDlg* window() const;

  signals:
    // A message for the user ("number is wrong!").
    void message(const QString& text);
    // A memory slot (1..10) received a capture.
    void memoryChanged(int slot);

  private:
    COSCDlg& ensureWindow();
    // Shows `record` in the waveform view with `caption`, placed as a live capture.
    void present(const scope::WaveformRecord& record, const QString& caption, bool waveform_view);
    void windowClosed();

    QWidget* owner_;
    std::function<QRect()> placement_;
    scope::WaveformStore store_;
    QPointer<COSCDlg> window_;
    QTimer delete_timer_;
};

}  // namespace md::scope_ui
