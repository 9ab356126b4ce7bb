// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scope/scope_windows.h"

#include <QFile>
#include <QFileInfo>
#include <QScreen>

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/scope/osc_dlg.h"
#include "core/scope/osc_file.h"
#include "core/scope/scope_texts.h"
#include "core/scope/waveform_decoder.h"

namespace md::scope_ui {
namespace {

void ToFront(QWidget& window) {
    if (window.isMinimized()) {
        window.showNormal();
    }
    window.raise();
    window.activateWindow();
}

// One axis of FitWindowFrame: the start stays where it is wanted while the
// length fits, the length shrinks to what is left up to the end (not below
// `minimum`), and what still does not fit moves back in.
std::pair<int, int> FitSpan(int start, int length, int first, int last, int minimum) {
    const int room = last + 1 - first;
    start = std::clamp(start, first, std::max(first, last));
    length = std::max(minimum, std::min(length, last + 1 - start));
    if (start + length > last + 1) {
        start = std::max(first, last + 1 - length);
    }
    return {start, std::min(length, std::max(room, minimum))};
}

}  // namespace

QRect FitWindowFrame(const QRect& wanted, const QMargins& frame_margins, const QRect& available,
                     const QSize& minimum) {
    const auto [x, width] = FitSpan(wanted.x(), wanted.width(), available.left(), available.right(),
                                    minimum.width() + frame_margins.left() + frame_margins.right());
    const auto [y, height] =
        FitSpan(wanted.y(), wanted.height(), available.top(), available.bottom(),
                minimum.height() + frame_margins.top() + frame_margins.bottom());
    return QRect(x, y, width, height);
}

ScopeWindows::ScopeWindows(QWidget* owner, std::function<QRect()> placement, QObject* parent)
    : QObject(parent), owner_(owner), placement_(std::move(placement)) {
    delete_timer_.setSingleShot(true);
    delete_timer_.setInterval(kDeleteDelayMs);
    connect(&delete_timer_, &QTimer::timeout, this, [this] {
        delete window_.data();  // the store is untouched; the next capture makes a new window
        emit availabilityChanged();
    });
}

ScopeWindows::~ScopeWindows() {
    delete window_.data();
}

COSCDlg* ScopeWindows::window() const {
    return window_.data();
}

COSCDlg& ScopeWindows::ensureWindow() {
    if (window_ == nullptr || delete_timer_.isActive()) {
        if (delete_timer_.isActive()) {
            delete_timer_.stop();
            delete window_.data();
        }
        window_ = new COSCDlg(owner_);
        held_ = false;
        connect(window_, &COSCDlg::closed, this, &ScopeWindows::windowClosed);
        connect(window_, &COSCDlg::liveChosen, this, &ScopeWindows::showLive);
        connect(window_, &COSCDlg::exported, this, &ScopeWindows::exported);
        emit availabilityChanged();
    }
    return *window_;
}

void ScopeWindows::windowClosed() {
    delete_timer_.start();
}

void ScopeWindows::onWaveformBlock(const std::string& text) {
    const scope::WaveformDecodeResult result = scope::DecodeWaveformFrame(store_, text);
    if (result.status == scope::WaveformDecodeResult::Status::SlotNumberWrong) {
        emit message(QString::fromStdString(result.message));
        return;
    }
    if (result.status != scope::WaveformDecodeResult::Status::Decoded) {
        return;
    }
    ensureWindow();  // made (hidden) by the first capture of any slot
    if (result.slot != 0) {
        emit memoryChanged(result.slot);
        return;
    }
    // A live capture: 300 samples; the FFT button keeps its state. While a
    // memory or a file is shown it waits in slot 0, counted.
    if (held_ && window_->isVisible()) {
        window_->setLiveCapturesWaiting(++live_waiting_);
        return;
    }
    present(store_[0], QString::fromStdString(scope::LiveCaption(store_[0].info)), false, false);
}

void ScopeWindows::present(const scope::WaveformRecord& record, const QString& caption, bool held,
                           bool asked) {
    COSCDlg& window = ensureWindow();
    held_ = held;
    live_waiting_ = 0;
    window.setLiveCapturesWaiting(0);
    window.setRecord(record);
    window.setCaption(caption);
    if (held) {
        window.showWaveformView();
    } else {
        window.showCapture(scope::kSampleCount);
    }
    if (placement_) {
        place(window, placement_());
    }
    if (!window.isVisible()) {
        window.show();
    }
    if (asked) {
        ToFront(window);
    }
}

void ScopeWindows::place(COSCDlg& window, const QRect& wanted) const {
    // The frame's margins are known once the window manager has framed it.
    const QMargins margins(window.geometry().left() - window.frameGeometry().left(),
                           window.geometry().top() - window.frameGeometry().top(),
                           window.frameGeometry().right() - window.geometry().right(),
                           window.frameGeometry().bottom() - window.geometry().bottom());
    const QScreen* screen = owner_ != nullptr ? owner_->screen() : window.screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : wanted;
    const QRect frame = FitWindowFrame(wanted, margins, available, window.minimumSize());
    const QSize client = frame.size().shrunkBy(margins);
    if (window.pos() != frame.topLeft() || window.size() != client) {
        window.move(frame.topLeft());
        window.resize(client);
    }
}

void ScopeWindows::showSlot(int slot) {
    if (slot == 0) {
        showLive();
        return;
    }
    if (slot < 1 || slot > scope::kLastMemorySlot || !store_[slot].has_data) {
        return;
    }
    present(store_[slot], QString::fromStdString(scope::SlotCaption(slot, store_[slot].info)), true,
            true);
}

void ScopeWindows::showLive() {
    if (!store_[0].has_data) {
        held_ = false;  // the next live capture shows itself
        if (window_ != nullptr) {
            window_->setLiveCapturesWaiting(0);
        }
        return;
    }
    present(store_[0], QString::fromStdString(scope::LiveCaption(store_[0].info)), false, true);
}

bool ScopeWindows::canShow() const {
    return (window_ != nullptr && !delete_timer_.isActive()) ||
           std::any_of(store_.records.begin(), store_.records.end(),
                       [](const scope::WaveformRecord& record) { return record.has_data; });
}

void ScopeWindows::bringToFront() {
    if (window_ != nullptr && !delete_timer_.isActive() && window_->isVisible()) {
        ToFront(*window_);
        return;
    }
    if (store_[0].has_data) {
        showLive();
        return;
    }
    for (int slot = 1; slot <= scope::kLastMemorySlot; ++slot) {
        if (store_[slot].has_data) {
            showSlot(slot);
            return;
        }
    }
}

bool ScopeWindows::openFile(const QString& path) {
    const QString error = showFile(path);
    if (!error.isEmpty()) {
        emit fileError(error);
    }
    return error.isEmpty();
}

QString ScopeWindows::showFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("\"%1\" cannot be opened:\n%2").arg(path, file.errorString());
    }
    // Read no more than a capture can take, and one byte to tell a larger file.
    const QByteArray bytes = file.read(static_cast<qint64>(scope::kLargestOscBytes) + 1);
    scope::WaveformRecord record;
    try {
        if (static_cast<std::size_t>(bytes.size()) > scope::kLargestOscBytes) {
            throw scope::OscFormatError("it holds more than a capture can");
        }
        record = scope::ReadOsc(std::string_view(bytes.constData(), bytes.size()));
    } catch (const std::exception& error) {
        return QStringLiteral("\"%1\" cannot be opened:\n%2")
            .arg(QFileInfo(path).fileName(), QString::fromStdString(error.what()));
    }
    present(record,
            QFileInfo(path).fileName() + QStringLiteral(" | ") +
                QString::fromStdString(scope::DateTimeText(record.info)),
            true, true);
    return {};
}

}  // namespace md::scope_ui
