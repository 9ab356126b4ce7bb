#include "app/scope/scope_windows.h"

#include <utility>

#include "app/scope/osc_dlg.h"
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
    COSCDlg& window = ensureWindow();  // made (hidden) by the first capture of any slot
    if (result.slot != 0) {
        emit memoryChanged(result.slot);
        return;
    }
    // A live capture: the waveform view, the window placed and shown.
    const scope::WaveformRecord& record = store_[0];
    window.setRecord(record);
    window.setCaption(QString::fromStdString(scope::LiveCaption(record.info)));
    window.showCapture(scope::kSampleCount);
    if (placement_) {
        const QRect frame = placement_();
        window.move(frame.topLeft());
        window.resize(frame.size());
    }
    window.show();
}

}  // namespace md::scope_ui
