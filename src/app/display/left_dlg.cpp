// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/left_dlg.h"

#include "app/display/lcd_screen.h"
#include "app/display/panel_artwork.h"
#include "app/display/panel_geometry.h"
#include "app/display/screens.h"

#include <QPainter>
#include <QPalette>
#include <QResizeEvent>

namespace md::display {

namespace {

// The no-signal plate sits 95 pixels left of and 40 above the LCD centre.
QImage BlankLcd(const PanelArtwork& artwork, bool no_signal) {
    const QSize size = kLcdRect.size();
    QImage lcd(size * artwork.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    lcd.setDevicePixelRatio(artwork.devicePixelRatio());
    lcd.fill(kLcdColour);
    if (no_signal) {
        QPainter painter(&lcd);
        painter.drawImage(QPoint(size.width() / 2 - 95, size.height() / 2 - 40),
                          artwork.image(display::art::kNoSignal));
    }
    return lcd;
}

}  // namespace

CLeftDlg::CLeftDlg(QWidget* parent) : QWidget(parent) {
    setFixedSize(kPanelSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette panel_palette = palette();
    panel_palette.setColor(QPalette::Window, kPanelColour);
    setPalette(panel_palette);
    setAutoFillBackground(true);

    waveform_memory_ = new QWidget(this);
    waveform_memory_->setObjectName(QStringLiteral("waveformMemoryArea"));
    QPalette memory_palette = waveform_memory_->palette();
    memory_palette.setColor(QPalette::Window, kWaveformPanelColour);
    waveform_memory_->setPalette(memory_palette);
    waveform_memory_->setAutoFillBackground(true);
    waveform_memory_->setGeometry(lcdRect());
    waveform_memory_->hide();
}

CLeftDlg::~CLeftDlg() = default;

QRect CLeftDlg::lcdRect() {
    return kLcdRect;
}

const PanelArtwork& CLeftDlg::artworkFor(qreal device_pixel_ratio) {
    if (!artwork_ || artwork_->devicePixelRatio() != device_pixel_ratio) {
        artwork_ = std::make_unique<PanelArtwork>(device_pixel_ratio);
    }
    return *artwork_;
}

const PanelArtwork& CLeftDlg::currentArtwork() {
    return artworkFor(artwork_ ? artwork_->devicePixelRatio() : devicePixelRatioF());
}

void CLeftDlg::applyReading(const protocol::ReadingEvent& event) {
    protocol::CopyReading(reading_copy_, event.panel);
    setDialPosition(event.dial_position);
    renderMode(event.mode);
    display_mode_ = event.display_mode;
}

void CLeftDlg::setNoMeterState() {
    setDialPosition(0);
    display_mode_ = -1;
    setWaveformMemoryPanelVisible(false);
    renderCurrentMode();
}

void CLeftDlg::enterScopeMode(int dial_position, bool /*dial_changed*/) {
    display_mode_ = 10;
    setDialPosition(dial_position);
    setWaveformMemoryPanelVisible(true);
    // The LCD under the memory panel goes blank; the plate follows the dial.
    renderCurrentMode();
}

void CLeftDlg::setWaveformMemoryPanelVisible(bool visible) {
    if (visible) {
        waveform_memory_->setGeometry(lcdRect());
        waveform_memory_->raise();
    }
    waveform_memory_->setVisible(visible);
}

void CLeftDlg::DrawBasicScreen(const std::string& unit, float value, int decimals) {
    renderScreen([&](LcdScreen& s) { display::DrawBasicScreen(s, unit, value, decimals); });
}

void CLeftDlg::DrawMaxMinAvgScreen(const std::string& unit, float value, int decimals) {
    renderScreen([&](LcdScreen& s) { display::DrawMaxMinAvgScreen(s, unit, value, decimals); });
}

void CLeftDlg::DrawRelativeScreen(const std::string& unit, float value, int decimals) {
    renderScreen([&](LcdScreen& s) { display::DrawRelativeScreen(s, unit, value, decimals); });
}

void CLeftDlg::DrawPeakScreen(const std::string& unit, float value, int decimals) {
    renderScreen([&](LcdScreen& s) { display::DrawPeakScreen(s, unit, value, decimals); });
}

void CLeftDlg::DrawDcAcScreen(const std::string& unit, int decimals) {
    renderScreen([&](LcdScreen& s) { display::DrawDcAcScreen(s, unit, decimals); });
}

void CLeftDlg::DrawAcDualScreen(const std::string& unit, int decimals) {
    renderScreen([&](LcdScreen& s) { display::DrawAcDualScreen(s, unit, decimals); });
}

void CLeftDlg::DrawFrequencyScreen(const std::string& unit) {
    renderScreen([&](LcdScreen& s) { display::DrawFrequencyScreen(s, unit); });
}

void CLeftDlg::renderScreen(const std::function<void(LcdScreen&)>& render) {
    setWaveformMemoryPanelVisible(false);
    LcdScreen screen(lcdRect().size(), currentArtwork(), reading_copy_, dial_position_);
    render(screen);
    showLcd(screen.finish());
}

void CLeftDlg::renderMode(protocol::DisplayMode mode) {
    const protocol::Reading& r = reading_copy_;
    switch (mode) {
        case protocol::DisplayMode::Basic:
            return DrawBasicScreen(r.unit, r.value, r.decimals);
        case protocol::DisplayMode::MaxMinAvg:
            return DrawMaxMinAvgScreen(r.unit, r.value, r.decimals);
        case protocol::DisplayMode::Relative:
            return DrawRelativeScreen(r.unit, r.value, r.decimals);
        case protocol::DisplayMode::Peak:
            return DrawPeakScreen(r.unit, r.value, r.decimals);
        case protocol::DisplayMode::DcAc:
            return DrawDcAcScreen(r.unit, r.decimals);
        case protocol::DisplayMode::AcDual:
            return DrawAcDualScreen(r.unit, r.decimals);
        case protocol::DisplayMode::Frequency:
            return DrawFrequencyScreen(r.unit);
    }
}

void CLeftDlg::renderCurrentMode() {
    if (display_mode_ >= 1 && display_mode_ <= 7) {
        renderMode(static_cast<protocol::DisplayMode>(display_mode_ - 1));
        return;
    }
    showLcd(BlankLcd(currentArtwork(), display_mode_ == -1));
}

// A reading that leaves the screen as it was paints nothing; another paints
// the LCD alone, over the plate painted before.
void CLeftDlg::showLcd(QImage lcd) {
    if (lcd == lcd_ && lcd.devicePixelRatio() == lcd_.devicePixelRatio()) {
        return;
    }
    lcd_ = std::move(lcd);
    update(lcdRect());
}

// The dial plate changes the panel around the LCD: all of it is painted again.
void CLeftDlg::setDialPosition(int position) {
    if (position != dial_position_) {
        dial_position_ = position;
        update();
    }
}

QImage CLeftDlg::composePlate(qreal device_pixel_ratio) {
    const PanelArtwork& artwork = artworkFor(device_pixel_ratio);
    QImage plate(kPanelSize * device_pixel_ratio, QImage::Format_ARGB32_Premultiplied);
    plate.setDevicePixelRatio(device_pixel_ratio);
    plate.fill(kPanelColour);
    QPainter painter(&plate);
    painter.drawImage(kBodyOrigin, artwork.image(display::art::kMeterBody));
    if (dial_position_ >= 0 && dial_position_ < kDialPlateCount) {
        painter.drawImage(kDialPlateOrigin,
                          artwork.image(display::art::kDialPlates[dial_position_]));
    }
    return plate;
}

// The LCD is drawn with the artwork of the ratio it is shown at.
void CLeftDlg::renderLcdFor(qreal device_pixel_ratio) {
    artworkFor(device_pixel_ratio);
    if (lcd_.isNull() || lcd_.devicePixelRatio() != device_pixel_ratio) {
        renderCurrentMode();
    }
}

QImage CLeftDlg::composePanel(qreal device_pixel_ratio) {
    renderLcdFor(device_pixel_ratio);
    QImage panel = composePlate(device_pixel_ratio);
    QPainter painter(&panel);
    painter.drawImage(lcdRect().topLeft(), lcd_);
    return panel;
}

// Painting is clipped to what was updated: after a reading, the LCD alone.
void CLeftDlg::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    renderLcdFor(ratio);
    if (plate_.isNull() || plate_.devicePixelRatio() != ratio || plate_dial_ != dial_position_) {
        plate_ = composePlate(ratio);
        plate_dial_ = dial_position_;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), plate_);
    painter.drawImage(lcdRect().topLeft(), lcd_);
}

void CLeftDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    waveform_memory_->setGeometry(lcdRect());
    waveform_memory_->raise();
}

}  // namespace md::display
