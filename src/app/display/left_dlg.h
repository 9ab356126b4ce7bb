// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/meter_events.h"
#include "core/protocol/reading.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace md::display {

class LcdScreen;
class PanelArtwork;

// The virtual meter in the "Display" pane: the meter body, the dial plate under
// the screen and a simulated LCD that shows the latest reading in the layout of
// the meter's display mode. The panel keeps its own copy of the reading and
// redraws from it, so a repaint shows the same screen as the last frame.
//
// Everything here runs on the user-interface thread: the link thread hands each
// decoded frame over as a ReadingEvent copy, in order.
//
// The LCD is composed in an off-screen buffer, put into one off-screen picture of
// the whole panel at the screen's device pixel ratio and copied to the window at
// once, so it neither flickers nor blurs on high-density screens.
class CLeftDlg : public QWidget {
    Q_OBJECT

  public:
    explicit CLeftDlg(QWidget* parent = nullptr);
    ~CLeftDlg() override;

    // A decoded measurement frame: takes the panel copy, the dial position and
    // the display mode, and draws the mode's screen.
    void applyReading(const protocol::ReadingEvent& event);
    // No meter: dial plate 0 and the no-signal plate on the LCD.
    void setNoMeterState();
    // Oscilloscope mode: the waveform memory panel covers the LCD.
    void enterScopeMode(int dial_position, bool dial_changed);
    void setWaveformMemoryPanelVisible(bool visible);
    // The area over the LCD that hosts the waveform memory panel's buttons.
    QWidget* waveformMemoryArea() const { return waveform_memory_; }

    // Screen renderers, one per display mode; they draw from the panel's reading copy.
    // NOLINTBEGIN(readability-identifier-naming): the design's name
    void DrawBasicScreen(const std::string& unit, float value, int decimals);
    void DrawMaxMinAvgScreen(const std::string& unit, float value, int decimals);
    void DrawRelativeScreen(const std::string& unit, float value, int decimals);
    void DrawPeakScreen(const std::string& unit, float value, int decimals);
    void DrawDcAcScreen(const std::string& unit, int decimals);
    void DrawAcDualScreen(const std::string& unit, int decimals);
    void DrawFrequencyScreen(const std::string& unit);
    // NOLINTEND(readability-identifier-naming)

    // -1 no meter, 0 blank LCD, 1..7 screen of display mode N + 1 drawn last, 10 oscilloscope.
    int displayMode() const { return display_mode_; }
    int dialPosition() const { return dial_position_; }
    const protocol::Reading& reading() const { return reading_copy_; }
    // The LCD rectangle in panel coordinates.
    static QRect lcdRect();

    // The whole panel as it is painted, at `device_pixel_ratio` device pixels per
    // panel pixel.
    QImage composePanel(qreal device_pixel_ratio);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    const PanelArtwork& artworkFor(qreal device_pixel_ratio);
    // The artwork at the ratio the panel was last composed for.
    const PanelArtwork& currentArtwork();
    // Draws a new LCD with `render` and shows it.
    void renderScreen(const std::function<void(LcdScreen&)>& render);
    // The LCD for the current display mode, as a repaint draws it.
    void renderCurrentMode();
    void renderMode(protocol::DisplayMode mode);
    void showLcd(QImage lcd);
    void setDialPosition(int position);
    // The panel without its LCD: the meter's body and the dial's plate.
    QImage composePlate(qreal device_pixel_ratio);
    // Draws the LCD again when it is missing or was drawn for another ratio.
    void renderLcdFor(qreal device_pixel_ratio);

    int display_mode_ = 0;
    int dial_position_ = 0;
    protocol::Reading reading_copy_;

    std::unique_ptr<PanelArtwork> artwork_;
    QImage lcd_;    // the LCD buffer of the last screen drawn
    QImage plate_;  // the panel around the LCD, for `plate_dial_`; null: compose again
    int plate_dial_ = -1;
    QWidget* waveform_memory_ = nullptr;
};

}  // namespace md::display
