#include "app/scope/scope_windows.h"

#include <QFile>
#include <QFileInfo>

#include <string_view>
#include <utility>

#include "app/scope/osc_dlg.h"
#include "core/scope/osc_file.h"
#include "core/scope/scope_texts.h"
#include "core/scope/waveform_decoder.h"

namespace md::scope_ui {

ScopeWindows::ScopeWindows(QWidget* owner, std::function<QRect()> placement, QObject* parent)
    : QObject(parent), owner_(owner), placement_(std::move(placement)) {
    delete_timer_.setSingleShot(true);
    delete_timer_.setInterval(kDeleteDelayMs);
    connect(&delete_timer_, &QTimer::timeout, this, [this] {
        delete window_.data();  // the store is untouched; the next capture makes a new window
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
        connect(window_, &COSCDlg::closed, this, &ScopeWindows::windowClosed);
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
    // A live capture: 300 samples; the FFT button keeps its state.
    present(store_[0], QString::fromStdString(scope::LiveCaption(store_[0].info)), false);
}

void ScopeWindows::present(const scope::WaveformRecord& record, const QString& caption,
                           bool waveform_view) {
    COSCDlg& window = ensureWindow();
    window.setRecord(record);
    window.setCaption(caption);
    if (waveform_view) {
        window.showWaveformView();
    } else {
        window.showCapture(scope::kSampleCount);
    }
    if (placement_) {
        const QRect frame = placement_();
        if (window.pos() != frame.topLeft() || window.size() != frame.size()) {
            window.move(frame.topLeft());
            window.resize(frame.size());
        }
    }
    if (!window.isVisible()) {
        window.show();
    }
    // Only what the user asked for comes to the front: a capture arriving
    // every second must not pull the window up (and close open menus).
    if (waveform_view) {
        window.raise();
        window.activateWindow();
    }
}

void ScopeWindows::showSlot(int slot) {
    if (slot < 1 || slot > scope::kLastMemorySlot || !store_[slot].has_data) {
        return;
    }
    present(store_[slot], QString::fromStdString(scope::SlotCaption(slot, store_[slot].info)),
            true);
}

bool ScopeWindows::openFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        emit message(QStringLiteral("\"%1\" cannot be opened:\n%2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    scope::WaveformRecord record;
    try {
        record = scope::ReadOsc(std::string_view(bytes.constData(), bytes.size()));
    } catch (const std::exception& error) {
        emit message(QStringLiteral("\"%1\" cannot be opened:\n%2")
                         .arg(QFileInfo(path).fileName(), QString::fromStdString(error.what())));
        return false;
    }
    present(record,
            QFileInfo(path).fileName() + QStringLiteral(" | ") +
                QString::fromStdString(scope::DateTimeText(record.info)),
            true);
    return true;
}

}  // namespace md::scope_ui
