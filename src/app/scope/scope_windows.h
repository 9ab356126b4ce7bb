// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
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

// Where a window whose frame (caption and borders, `frame_margins`) should
// stand at `wanted` (the frame's rectangle) goes inside `available` (the
// screen less its panels): it keeps its place and is made smaller, down to
// `minimum` (the client size); what still does not fit moves in. Returns the
// frame's rectangle.
QRect FitWindowFrame(const QRect& wanted, const QMargins& frame_margins, const QRect& available,
                     const QSize& minimum);

// The main frame's oscilloscope side: the store of the live capture and the
// ten waveform memories, and the one "OSC" window. Each waveform block is
// decoded into the store; the live capture (slot 0) is shown in the window,
// which is created when needed and placed where `placement` says, inside the
// screen. A memory or a file the user opened stays in the window until the
// user goes back to the live captures ("Live", or memory 0); the captures
// arriving meanwhile go on into slot 0 and the window counts them. A closed
// window is deleted 500 ms later; the store stays.
class ScopeWindows : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDeleteDelayMs = 500;  // timer 10

    // The window belongs to `owner`; `placement` gives the rectangle of its
    // frame (caption and borders included) for each capture shown.
    ScopeWindows(QWidget* owner, std::function<QRect()> placement, QObject* parent = nullptr);
    ~ScopeWindows() override;

    // One "e0e0" block from the meter.
    void onWaveformBlock(const std::string& text);
    // A memory button: the capture of `slot` (1..10) in the window, in the
    // waveform view; nothing for a slot without a capture. Slot 0 goes back
    // to the live captures (showLive).
    void showSlot(int slot);
    // The live capture again, and every later one as it arrives; the window
    // comes to the front.
    void showLive();
    // Window > "OSC": the window to the front; when it is not on the screen,
    // it shows the live capture, or else the first memory that holds one.
    void bringToFront();
    // Whether there is a window or a capture that bringToFront() can show.
    bool canShow() const;
    // True while a memory or a file holds the window.
    bool holdingCapture() const { return held_; }
    // A saved ".osc" file in the window; a damaged or unreadable file gives
    // a message and shows nothing. True when shown.
    bool openFile(const QString& path);
    // The same without the message: why the file cannot be shown, empty
    // when it is shown.
    QString showFile(const QString& path);

    const scope::WaveformStore& store() const { return store_; }
    // The window, or null when there is none (never made, or deleted after closing).
    COSCDlg* window() const;

  signals:
    // A message for the user ("number is wrong!").
    void message(const QString& text);
    // A ".osc" file that cannot be opened, with the reason.
    void fileError(const QString& text);
    // The capture shown was exported to `path`.
    void exported(const QString& path);
    // A memory slot (1..10) received a capture.
    void memoryChanged(int slot);
    // canShow() may have changed: a window was made or deleted.
    void availabilityChanged();

  private:
    COSCDlg& ensureWindow();
    // Shows `record` with `caption`, placed as a live capture; `held` (a
    // memory or a file) in the waveform view until the user goes live again.
    // Only what the user asked for (`asked`) comes to the front: a capture
    // arriving every second must not pull the window up (and close open menus).
    void present(const scope::WaveformRecord& record, const QString& caption, bool held,
                 bool asked);
    void windowClosed();
    // Moves and sizes the window so that its frame stands at `wanted`, as far
    // as the screen allows.
    void place(COSCDlg& window, const QRect& wanted) const;

    QWidget* owner_;
    std::function<QRect()> placement_;
    scope::WaveformStore store_;
    QPointer<COSCDlg> window_;
    QTimer delete_timer_;
    bool held_ = false;
    int live_waiting_ = 0;  // live captures arrived while held
};

}  // namespace md::scope_ui
