// SPDX-License-Identifier: GPL-3.0-or-later
// The panel window: its states, the no-signal plate, the waveform memory area, the
// repaint path, and the common screen elements at the pixels that matter.
#include "app/display/lcd_screen.h"
#include "app/display/panel_artwork.h"
#include "app/display/panel_geometry.h"
#include "screen_fixtures.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace md::test {
namespace {

using display::LcdScreen;

const QColor kNoSignalRed(200, 16, 16);

TEST(Panel, StartsBlankInsideTheBodyAtTheTemplateGeometry) {
    display::CLeftDlg panel;
    EXPECT_EQ(panel.size(), QSize(356, 705));
    EXPECT_EQ(display::CLeftDlg::lcdRect(), QRect(35, 75, 231, 174));
    EXPECT_EQ(panel.displayMode(), 0);
    EXPECT_EQ(panel.dialPosition(), 0);

    const QImage lcd = LcdOf(panel);
    QImage blank(lcd.size(), lcd.format());
    blank.fill(display::kLcdColour);
    EXPECT_EQ(DifferingPixels(lcd, blank, lcd.rect()), 0);
    // The body frames the LCD: its bezel is right outside the LCD rectangle.
    EXPECT_NE(panel.composePanel(1.0).pixelColor(34, 100), display::kPanelColour);
}

// The dial plate is a rotary selector: every position has its own picture, the
// panel shows the one of its dial position, and the knob's lit pointer points in
// that position's direction.
TEST(Panel, DialPlatePointsAtTheDialPosition) {
    const display::PanelArtwork artwork(1.0);
    const QColor accent(238, 140, 36);
    for (int position = 0; position < display::kDialPlateCount; ++position) {
        SCOPED_TRACE(position);
        const QImage plate = artwork.image(display::art::kDialPlates[position])
                                 .convertToFormat(QImage::Format_ARGB32);
        for (int other = 0; other < position; ++other)
            EXPECT_NE(plate, artwork.image(display::art::kDialPlates[other])
                                 .convertToFormat(QImage::Format_ARGB32));

        // Centre of the pointer's accent pixels on the knob.
        const QPointF centre = display::DialCentre();
        QPointF sum;
        int count = 0;
        for (int y = 0; y < plate.height(); ++y) {
            for (int x = 0; x < plate.width(); ++x) {
                const QPointF offset = QPointF(x + 0.5, y + 0.5) - centre;
                if (std::hypot(offset.x(), offset.y()) < 30 &&
                    std::abs(qRed(plate.pixel(x, y)) - accent.red()) < 30 &&
                    std::abs(qGreen(plate.pixel(x, y)) - accent.green()) < 30 &&
                    std::abs(qBlue(plate.pixel(x, y)) - accent.blue()) < 30) {
                    sum += offset;
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 10);
        const QPointF mean = sum / count;
        const double degrees = std::atan2(mean.x(), -mean.y()) * 180 / M_PI;
        double error = std::fmod(std::abs(degrees - display::DialPointerAngle(position)), 360);
        error = std::min(error, 360 - error);
        EXPECT_LT(error, 8) << "pointer at " << degrees;
    }

    display::CLeftDlg panel;
    panel.applyReading(EventFor(protocol::DisplayMode::Basic, BasicReading(), 5));
    const QImage shown =
        panel.composePanel(1.0).copy(QRect(display::kDialPlateOrigin, display::kDialPlateSize));
    // Inside the plate's rounded corners, where nothing of the panel shows through.
    const QRect inside(20, 20, 259, 124);
    EXPECT_EQ(DifferingPixels(shown, artwork.image(display::art::kDialPlates[5]), inside), 0);
}

TEST(Panel, NoMeterStateShowsOnlyTheNoSignalPlateLeftOfAndAboveTheCentre) {
    display::CLeftDlg panel;
    panel.applyReading(EventFor(protocol::DisplayMode::Basic, BasicReading(), 6));
    panel.setNoMeterState();
    EXPECT_EQ(panel.displayMode(), -1);
    EXPECT_EQ(panel.dialPosition(), 0);

    const QRect lcd = display::CLeftDlg::lcdRect();
    // (w/2 - 95, h/2 - 40) = (20, 47) inside the LCD; the plate is 189 x 50.
    const QRect plate(lcd.x() + 20, lcd.y() + 47, 189, 50);
    const QImage image = panel.composePanel(1.0);
    EXPECT_EQ(BoundingBoxOf(image, kNoSignalRed), plate);

    // Nothing of the last reading is left around the plate.
    QImage expected = image.copy();
    expected.fill(display::kLcdColour);
    const QRect above(lcd.x(), lcd.y(), lcd.width(), plate.top() - lcd.y());
    EXPECT_EQ(DifferingPixels(image, expected, above), 0);
}

TEST(Panel, ScopeModeCoversTheLcdUntilTheNextMeasurementScreen) {
    display::CLeftDlg panel;
    panel.enterScopeMode(11, true);
    EXPECT_EQ(panel.displayMode(), 10);
    EXPECT_EQ(panel.dialPosition(), 11);
    ASSERT_NE(panel.waveformMemoryArea(), nullptr);
    EXPECT_TRUE(panel.waveformMemoryArea()->isVisibleTo(&panel));
    EXPECT_EQ(panel.waveformMemoryArea()->geometry(), display::CLeftDlg::lcdRect());

    panel.applyReading(EventFor(protocol::DisplayMode::Basic, BasicReading()));
    EXPECT_FALSE(panel.waveformMemoryArea()->isVisibleTo(&panel));
    EXPECT_EQ(panel.displayMode(), 1);

    panel.enterScopeMode(11, false);
    panel.setNoMeterState();  // the first loss of data hides it as well
    EXPECT_FALSE(panel.waveformMemoryArea()->isVisibleTo(&panel));
}

TEST(Panel, RepaintShowsTheScreenOfTheLastFrame) {
    display::CLeftDlg panel;
    panel.applyReading(
        EventFor(protocol::DisplayMode::Peak, SampleReading(protocol::DisplayMode::Peak)));
    const QImage composed = panel.composePanel(1.0);
    const QImage painted = panel.grab().toImage();
    ASSERT_EQ(painted.size(), composed.size());
    EXPECT_EQ(DifferingPixels(painted, composed, composed.rect()), 0);
    EXPECT_EQ(panel.displayMode(), 4);
}

// The rectangles a widget was asked to paint.
class PaintedRects : public QObject {
  public:
    explicit PaintedRects(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRect> rects;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        }
        return false;
    }
};

// An idle meter sends the same screen twice a second: the panel paints only
// what a reading changed, and nothing when it changed nothing.
TEST(Panel, AReadingPaintsOnlyTheLcdAndOnlyWhenItChanged) {
    display::CLeftDlg panel;
    panel.show();
    protocol::Reading reading = BasicReading();
    panel.applyReading(EventFor(protocol::DisplayMode::Basic, reading, 6));
    QCoreApplication::processEvents();
    PaintedRects painted(panel);

    panel.applyReading(EventFor(protocol::DisplayMode::Basic, reading, 6));
    QCoreApplication::processEvents();
    EXPECT_TRUE(painted.rects.empty()) << "the same screen painted again";

    reading.value += 1;
    panel.applyReading(EventFor(protocol::DisplayMode::Basic, reading, 6));
    QCoreApplication::processEvents();
    ASSERT_FALSE(painted.rects.empty());
    for (const QRect& rect : painted.rects) {
        EXPECT_TRUE(display::CLeftDlg::lcdRect().contains(rect)) << "beyond the LCD";
    }

    painted.rects.clear();
    panel.applyReading(EventFor(protocol::DisplayMode::Basic, reading, 7));
    QCoreApplication::processEvents();
    ASSERT_FALSE(painted.rects.empty());
    EXPECT_EQ(painted.rects.back(), panel.rect()) << "a new dial plate paints the whole panel";
    EXPECT_EQ(DifferingPixels(panel.grab().toImage(), panel.composePanel(1.0), panel.rect()), 0);
}

TEST(Panel, HighDensityScreensGetAPictureAtTheirPixelRatio) {
    display::CLeftDlg panel;
    panel.applyReading(EventFor(protocol::DisplayMode::Basic, BasicReading()));
    const QImage sharp = panel.composePanel(2.0);
    EXPECT_EQ(sharp.size(), QSize(712, 1410));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    // The header strip starts at LCD x = 10 in both pictures.
    const QPoint strip = display::CLeftDlg::lcdRect().topLeft() + QPoint(10, 1);
    EXPECT_EQ(sharp.pixelColor(strip * 2), display::kStripColour);
    EXPECT_EQ(sharp.pixelColor(strip * 2 - QPoint(1, 0)), display::kLcdColour);
}

// Line heights of the two LCD fonts, as the screens compute them.
struct LineHeights {
    int big;
    int small;
};
LineHeights FontLineHeights() {
    LineHeights heights{};
    DrawExpectedLcd([&](display::LcdScreen& screen) {
        heights = {screen.bigLineHeight(), screen.smallLineHeight()};
    });
    return heights;
}

// The main text band: from the big text's top to just above the bar graph.
QRect MainTextBand() {
    const int h = display::CLeftDlg::lcdRect().height();
    const int top = h / 2 - FontLineHeights().big;
    return QRect(0, top, display::CLeftDlg::lcdRect().width(), h / 2 - 6 - top);
}

QImage ExpectedMainText(const std::string& text) {
    return DrawExpectedLcd([&](display::LcdScreen& screen) {
        screen.selectFont(display::LcdScreen::Font::Big);
        screen.drawText(screen.width() / 2 - screen.textWidth(text) / 2,
                        screen.height() / 2 - screen.lineHeight(), text);
    });
}

TEST(CommonScreen, ValueEqualToTheLimitIsANumberAndOneStepAboveIsOL) {
    protocol::Reading at_limit = BasicReading();
    at_limit.value = at_limit.ol_value;
    const QImage number = RenderLcd(EventFor(protocol::DisplayMode::Basic, at_limit));
    EXPECT_EQ(DifferingPixels(number, ExpectedMainText("6.000"), MainTextBand()), 0);

    protocol::Reading above = at_limit;
    above.value = std::nextafter(above.ol_value, 100.0f);
    const QImage over = RenderLcd(EventFor(protocol::DisplayMode::Basic, above));
    EXPECT_EQ(DifferingPixels(over, ExpectedMainText("OL"), MainTextBand()), 0);

    protocol::Reading below = at_limit;
    below.value = -std::nextafter(below.ol_value, 100.0f);
    const QImage under = RenderLcd(EventFor(protocol::DisplayMode::Basic, below));
    EXPECT_EQ(DifferingPixels(under, ExpectedMainText("-OL"), MainTextBand()), 0);
}

TEST(CommonScreen, TwelveHourClockOnItsStrip) {
    protocol::Reading r = BasicReading();
    r.clock_24h = false;
    r.hour = 13;
    r.minute = 5;
    const QImage lcd = RenderLcd(EventFor(protocol::DisplayMode::Basic, r));
    const QImage expected = DrawExpectedLcd([](display::LcdScreen& screen) {
        const std::string time = "01:05PM";
        screen.setTextColour(display::kHeaderTextColour);
        screen.fillRect(QRect(10, 0, screen.textWidth(time), screen.lineHeight()),
                        display::kStripColour);
        screen.drawText(10, 0, time);
    });
    const QRect header_left(0, 0, lcd.width() / 2, FontLineHeights().small);
    EXPECT_EQ(DifferingPixels(lcd, expected, header_left), 0);
}

struct UnitCase {
    const char* unit;
    bool flag_c;
    bool flag_d;
    int shown_image;  // 0: the corner stays empty
};

class UnitImage : public ::testing::TestWithParam<UnitCase> {};

// The unit corner shows the image of the entry found, or of the entry after it
// for a screen variant, always placed by the width of the entry found.
TEST_P(UnitImage, VariantIsPlacedByTheWidthOfTheEntryBeforeIt) {
    const UnitCase c = GetParam();
    protocol::Reading r = BasicReading();
    r.unit = c.unit;
    r.flag_c = c.flag_c;
    r.flag_d = c.flag_d;
    const QImage lcd = RenderLcd(EventFor(protocol::DisplayMode::Basic, r));

    const int top = FontLineHeights().small + 3;
    const QImage expected = DrawExpectedLcd([&](display::LcdScreen& screen) {
        if (c.shown_image != 0)
            screen.drawImage(screen.width() - 57 - 5, top, c.shown_image);
    });
    const QRect corner(150, top, lcd.width() - 150, 25);
    EXPECT_EQ(DifferingPixels(lcd, expected, corner), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnitImage,
    ::testing::Values(UnitCase{"VAC", false, false, 191},
                      UnitCase{"VAC", true, false, 186},  // the wide VAC LO image at x 169
                      UnitCase{"VAC", false, true, 186},
                      UnitCase{"KHZ", true, false, 168},  // its duplicate entry
                      UnitCase{"VD", true, false, 201},   // last entry: no successor
                      UnitCase{"mW", false, false, 0}));

}  // namespace
}  // namespace md::test
