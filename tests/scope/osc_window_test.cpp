// SPDX-License-Identifier: GPL-3.0-or-later
// The oscilloscope window: the view arithmetic, the waveform and spectrum
// views, the measuring cursors driven by real mouse events, and the window's
// life from the first capture to 500 ms after it closes.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "../base/xlsx_parts.h"
#include "../cli/cli_runner.h"
#include "../image_compare.h"
#include "app/scope/osc_dlg.h"
#include "app/scope/osc_graph.h"
#include "app/scope/osc_list.h"
#include "app/scope/scope_dialogs.h"
#include "app/scope/scope_windows.h"
#include "core/scope/osc_file.h"
#include "core/scope/scope_cursors.h"
#include "core/scope/scope_texts.h"
#include "core/scope/waveform_decoder.h"
#include "paint/scope_view.h"
#include "waveform_frame_builder.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

namespace md::scope_ui {
namespace {

using paint::ScopeMapping;
using paint::ScopeView;

// A decoded capture: 1.00 V/div, 50mS/div, `type`, the period cursors 25
// samples apart from sample 100.
scope::WaveformRecord Capture(int type) {
    scope::WaveformStore store;
    scope::testing::WaveformFrameBuilder frame;
    frame.set(0, type).Word(30, 108).Word(32, 133);  // positions count from 8
    for (int i = 0; i < 120; ++i) {
        frame.set(390 + i, i);
    }
    scope::DecodeWaveformFrame(store, frame.text());
    return store[0];
}

class OscWindowTest : public ::testing::Test {
  protected:
    OscWindowTest() {
        window_.resize(900, 620);
        window_.show();
    }
    COSCGraph& graph() { return window_.graph(); }
    COSCDlg window_;
};

TEST_F(OscWindowTest, WaveformAndSpectrumViewsTakeTheirRanges) {
    window_.setRecord(Capture(3));  // FFT
    window_.showCapture(300);
    EXPECT_EQ(graph().points(), 300);
    EXPECT_DOUBLE_EQ(graph().view().y_min, -4);
    EXPECT_DOUBLE_EQ(graph().view().y_max, 4);

    window_.fftButton().click();
    EXPECT_EQ(graph().points(), 120);
    EXPECT_DOUBLE_EQ(graph().view().y_min, 0);
    EXPECT_DOUBLE_EQ(graph().view().y_max, 200);
    EXPECT_DOUBLE_EQ(graph().view().x_count, 120);
    EXPECT_EQ(window_.fftButton().text(), QStringLiteral("return"));
    window_.fftButton().click();
    EXPECT_EQ(graph().points(), 300);
    EXPECT_EQ(window_.fftButton().text(), QStringLiteral("FFT"));

    window_.setRecord(Capture(1));  // HOLD: no spectrum to show
    window_.showCapture(300);
    window_.fftButton().click();
    EXPECT_EQ(graph().points(), 300);
    EXPECT_TRUE(window_.waveformShown());
}

TEST_F(OscWindowTest, AZoomThenUnDoZoom) {
    window_.setRecord(Capture(1));
    window_.showCapture(300);
    const ScopeView whole = graph().view();
    QTest::mousePress(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(&graph(), QPoint(300, 250));
    QTest::mouseRelease(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 250));
    EXPECT_LT(graph().view().x_scale, whole.x_scale);
    EXPECT_LT(graph().view().y_scale, whole.y_scale);
    window_.undoZoomButton().click();
    EXPECT_DOUBLE_EQ(graph().view().x_scale, whole.x_scale);
    EXPECT_DOUBLE_EQ(graph().view().view_x, whole.view_x);
}

TEST_F(OscWindowTest, DraggingThePeriodCursorRewritesPeriodAndFrequency) {
    window_.setRecord(Capture(1));
    window_.showCapture(300);
    const ScopeMapping map(graph().view());
    const int y = 50 + graph().view().plot_h / 3;
    const QPoint end(map.x(125), y);
    const QPoint later(map.x(150), y);
    QTest::mousePress(&graph(), Qt::LeftButton, Qt::NoModifier, end);
    QTest::mouseMove(&graph(), later);
    QTest::mouseRelease(&graph(), Qt::LeftButton, Qt::NoModifier, later);
    EXPECT_DOUBLE_EQ(graph().info().period_end, 150);
    const auto expected = scope::PeriodCursorTexts(1, 100, 150);
    ASSERT_TRUE(expected);
    EXPECT_EQ(graph().info().period_text, expected->period_text);
    EXPECT_EQ(graph().info().frequency_text, expected->frequency_text);
    EXPECT_EQ(graph().info().period_text, "100.000 mS");
    EXPECT_FALSE(graph().zooming()) << "a cursor drag is not a zoom";
}

TEST_F(OscWindowTest, ACursorDraggedPastThePlotStaysOnItsEdge) {
    window_.setRecord(Capture(1));
    window_.showCapture(300);
    const ScopeMapping map(graph().view());
    const QPoint end(map.x(125), 200);
    QTest::mousePress(&graph(), Qt::LeftButton, Qt::NoModifier, end);
    QTest::mouseMove(&graph(), QPoint(graph().width() - 2, 200));
    QTest::mouseRelease(&graph(), Qt::LeftButton, Qt::NoModifier, QPoint(graph().width() - 2, 200));
    EXPECT_EQ(graph().info().period_end,
              paint::SampleUnder(graph().view(), 25 + graph().view().plot_w));
    EXPECT_LE(graph().info().period_end, 300);
}

TEST_F(OscWindowTest, TheMaximumCursorStopsFivePixelsAboveTheMinimum) {
    scope::WaveformRecord record = Capture(1);
    record.info.maximum = 2;
    record.info.minimum = -2;
    record.info.unit = "V";
    window_.setRecord(record);
    window_.showCapture(300);
    const ScopeMapping map(graph().view());
    const int x = map.x(200);
    const QPoint top(x, map.y(2));
    const QPoint higher(x, map.y(3));
    QTest::mousePress(&graph(), Qt::LeftButton, Qt::NoModifier, top);
    QTest::mouseMove(&graph(), higher);
    EXPECT_DOUBLE_EQ(graph().info().maximum, paint::ValueUnder(graph().view(), higher.y()));
    EXPECT_EQ(graph().info().vpp_text, scope::VppTextAfterCursorMove(graph().info()));
    const std::string vpp = graph().info().vpp_text;

    const QPoint onto_minimum(x, map.y(-2) + 10);
    QTest::mouseMove(&graph(), onto_minimum);
    QTest::mouseRelease(&graph(), Qt::LeftButton, Qt::NoModifier, onto_minimum);
    EXPECT_DOUBLE_EQ(graph().info().maximum, paint::ValueUnder(graph().view(), higher.y() - 5));
    EXPECT_EQ(graph().info().vpp_text, vpp) << "not recomputed for the refused step";
}

TEST(ScopeWindows, OneWindowForTheLiveCapturesDeletedHalfASecondAfterClosing) {
    ScopeWindows scope(nullptr, [] { return QRect(10, 10, 800, 600); });
    scope::testing::WaveformFrameBuilder frame;
    frame.set(0, 1);
    scope.onWaveformBlock(frame.text());
    COSCDlg* window = scope.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->captionBox().text().left(2), QStringLiteral("0 "));
    scope.onWaveformBlock(frame.text());
    EXPECT_EQ(scope.window(), window) << "at most one window";

    const scope::WaveformStore before = scope.store();
    window->close();
    EXPECT_NE(scope.window(), nullptr) << "still there right after closing";
    QTest::qWait(ScopeWindows::kDeleteDelayMs + 200);
    EXPECT_EQ(scope.window(), nullptr);
    EXPECT_EQ(scope.store(), before) << "the captures stay";

    scope.onWaveformBlock(frame.text());
    EXPECT_NE(scope.window(), nullptr) << "the next capture makes a new window";
}

TEST(ScopeWindows, ASlotAboveTenIsReportedAndChangesNothing) {
    ScopeWindows scope(nullptr, nullptr);
    QSignalSpy messages(&scope, &ScopeWindows::message);
    scope::testing::WaveformFrameBuilder frame;
    frame.set(52, 11);
    scope.onWaveformBlock(frame.text());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.front().front().toString(), QStringLiteral("number is wrong!"));
    EXPECT_EQ(scope.store(), scope::WaveformStore{});
    EXPECT_EQ(scope.window(), nullptr);
}

TEST(ScopeWindows, AMemoryButtonOpensItsCaptureAndAnEmptyOneNothing) {
    ScopeWindows scope(nullptr, nullptr);
    COSCList panel;
    QObject::connect(&scope, &ScopeWindows::memoryChanged, &panel, [&](int slot) {
        panel.setSlotPicture(scope.store()[slot].info.capture_type, slot);
    });
    QObject::connect(&panel, &COSCList::slotClicked, &scope, &ScopeWindows::showSlot);
    EXPECT_EQ(panel.slotText(7), QStringLiteral("No store"));

    panel.slotButton(4)->click();
    EXPECT_EQ(scope.window(), nullptr) << "an empty slot opens nothing";

    scope::testing::WaveformFrameBuilder frame;
    frame.set(0, 2).set(52, 7);  // a REC capture in memory 7
    scope.onWaveformBlock(frame.text());
    EXPECT_EQ(panel.slotText(7), QStringLiteral("REC"));
    ASSERT_NE(scope.window(), nullptr) << "made, hidden, by the first capture";
    EXPECT_FALSE(scope.window()->isVisible());

    panel.slotButton(7)->click();
    EXPECT_TRUE(scope.window()->isVisible());
    EXPECT_TRUE(scope.window()->captionBox().text().startsWith(QStringLiteral("7 | ")));
    EXPECT_EQ(scope.window()->fftButton().text(), QStringLiteral("FFT"));
    EXPECT_EQ(scope.window()->record(), scope.store()[7]);
}

TEST(ScopeWindows, ASavedCaptureOpensAgainAndADamagedFileShowsNothing) {
    QTemporaryDir dir;
    ScopeWindows scope(nullptr, nullptr);
    QSignalSpy messages(&scope, &ScopeWindows::message);
    scope::testing::WaveformFrameBuilder frame;
    frame.set(0, 4).set(36, 160);  // a Single capture with its trigger level
    scope.onWaveformBlock(frame.text());
    const QString path = dir.filePath(QStringLiteral("capture.osc"));
    scope.window()->saveCapture(path);
    const scope::WaveformRecord saved = scope.window()->record();

    ScopeWindows other(nullptr, nullptr);
    ASSERT_TRUE(other.openFile(path));
    EXPECT_EQ(other.window()->record(), saved);

    QFile damaged(dir.filePath(QStringLiteral("damaged.osc")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(40, '\x01'));
    damaged.close();
    ScopeWindows third(nullptr, nullptr);
    QSignalSpy third_messages(&third, &ScopeWindows::fileError);
    EXPECT_FALSE(third.openFile(damaged.fileName()));
    EXPECT_EQ(third.window(), nullptr);
    ASSERT_EQ(third_messages.count(), 1);
    EXPECT_TRUE(third_messages.front().front().toString().contains(QStringLiteral("damaged.osc")));
    EXPECT_EQ(messages.count(), 0);
}

TEST(ScopeWindows, TheExportHasTheCellsOfTheCommandLine) {
    QTemporaryDir dir;
    ScopeWindows scope(nullptr, nullptr);
    scope::testing::WaveformFrameBuilder frame;
    frame.set(0, 2);
    for (int i = 0; i < 300; ++i) {
        frame.set(80 + i, 100 + i % 70);
    }
    scope.onWaveformBlock(frame.text());
    const QString osc = dir.filePath(QStringLiteral("capture.osc"));
    const QString ours = dir.filePath(QStringLiteral("window.xlsx"));
    const QString theirs = dir.filePath(QStringLiteral("cli.xlsx"));
    scope.window()->saveCapture(osc);
    scope.window()->exportWorkbook(ours);
    const test::CliResult result =
        test::RunCli("osc '" + osc.toStdString() + "' --xlsx '" + theirs.toStdString() + "'");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto window_parts = xlsx_test::ReadZipParts(ours.toStdString());
    const auto cli_parts = xlsx_test::ReadZipParts(theirs.toStdString());
    EXPECT_EQ(window_parts.at("xl/worksheets/sheet1.xml"),
              cli_parts.at("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(window_parts.at("xl/sharedStrings.xml"), cli_parts.at("xl/sharedStrings.xml"));
}

// Answers the oscilloscope window's dialogs; `while_open` runs while one of
// them is open, as the meter goes on sending captures then. Printing goes to
// the PDF file `pdf`.
struct ScriptedScopeDialogs : ScopeDialogs {
    QString path;
    QString pdf;
    std::function<void()> while_open;
    QStringList errors;
    bool open_now = false;       // the answer to "Open it now?"
    bool desktop_opens = false;  // whether a program of the desktop opens the file
    QStringList opened;

    QString capturePath(const QString&) override {
        runWhileOpen();
        return path;
    }
    QString workbookPath() override {
        runWhileOpen();
        return path;
    }
    bool printPages(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override {
        runWhileOpen();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(printer);
        return true;
    }
    void showError(const QString& text) override { errors << text; }
    bool offerToOpen(const QString&) override { return open_now; }
    bool openWithDesktop(const QString& file) override {
        opened << file;
        return desktop_opens;
    }
    void runWhileOpen() {
        if (while_open) {
            while_open();
        }
    }
};

// Gives `window` scripted dialogs and returns them.
ScriptedScopeDialogs& ScriptDialogs(COSCDlg& window) {
    auto owned = std::make_unique<ScriptedScopeDialogs>();
    ScriptedScopeDialogs& dialogs = *owned;
    window.setDialogs(std::move(owned));
    return dialogs;
}

QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext (poppler-utils)";
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A live capture at 1.00 V/div and the next one at 100.0 mV/div.
std::string OneVoltCapture() {
    scope::testing::WaveformFrameBuilder frame;
    return frame.set(0, 1).text();
}
std::string HundredMillivoltCapture() {
    scope::testing::WaveformFrameBuilder frame;
    return frame.set(0, 2).set(2, 10).text();
}

// Save, Export and Print act on the capture that was shown when the user
// chose them, whatever arrives while their dialog is open.
TEST(ScopeWindows, CommandsActOnTheCaptureShownWhenChosen) {
    QTemporaryDir dir;
    ScopeWindows scope(nullptr, nullptr);
    scope.onWaveformBlock(OneVoltCapture());
    COSCDlg& window = *scope.window();
    ScriptedScopeDialogs& dialogs = ScriptDialogs(window);
    bool volt = true;  // the capture that arrives next alternates
    dialogs.while_open = [&] {
        volt = !volt;
        scope.onWaveformBlock(volt ? OneVoltCapture() : HundredMillivoltCapture());
    };

    const scope::WaveformRecord shown = window.record();
    dialogs.path = dir.filePath(QStringLiteral("shown.osc"));
    window.saveCurrentOsc();
    ASSERT_NE(window.record(), shown) << "a capture arrived while the dialog was open";
    QFile saved(dialogs.path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_EQ(scope::ReadOsc(std::string_view(bytes.constData(), bytes.size())), shown);

    // Now 100 mV/div is shown; the export and the printouts keep it.
    const QString expected = dir.filePath(QStringLiteral("expected.xlsx"));
    window.exportWorkbook(expected);
    dialogs.path = dir.filePath(QStringLiteral("shown.xlsx"));
    volt = false;
    window.exportToExcel();
    ASSERT_EQ(window.record().info.volts_per_div_label, "1.00 V/div");
    const auto written = xlsx_test::ReadZipParts(dialogs.path.toStdString());
    const auto wanted = xlsx_test::ReadZipParts(expected.toStdString());
    EXPECT_EQ(written.at("xl/sharedStrings.xml"), wanted.at("xl/sharedStrings.xml"));
    EXPECT_EQ(written.at("xl/worksheets/sheet1.xml"), wanted.at("xl/worksheets/sheet1.xml"));

    // 1.00 V/div is shown now.
    for (auto print : {&COSCDlg::printGraph, &COSCDlg::printData}) {
        const std::string before = window.record().info.volts_per_div_label;
        const std::string after = before == "1.00 V/div" ? "100.0 mV/div" : "1.00 V/div";
        dialogs.pdf = dir.filePath(QStringLiteral("printout.pdf"));
        (window.*print)();
        ASSERT_EQ(window.record().info.volts_per_div_label, after);
        const QString text = PdfText(dialogs.pdf);
        EXPECT_TRUE(text.contains(QString::fromStdString(before))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromStdString(after))) << text.toStdString();
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The export says where it wrote; "Open it now?" answered Yes with no
// program to open the workbook says so instead of doing nothing.
TEST(ScopeWindows, AnExportSaysWhereItWroteAndWhenNoProgramOpensIt) {
    QTemporaryDir dir;
    ScopeWindows scope(nullptr, nullptr);
    scope.onWaveformBlock(OneVoltCapture());
    COSCDlg& window = *scope.window();
    ScriptedScopeDialogs& dialogs = ScriptDialogs(window);
    QStringList exported;
    QObject::connect(&scope, &ScopeWindows::exported,
                     [&exported](const QString& path) { exported << path; });
    dialogs.path = dir.filePath(QStringLiteral("capture.xlsx"));
    dialogs.open_now = true;
    window.exportToExcel();
    EXPECT_EQ(exported, QStringList{dialogs.path});
    EXPECT_EQ(dialogs.opened, QStringList{dialogs.path});
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith(QStringLiteral("No program on this computer opens ")))
        << dialogs.errors[0].toStdString();

    dialogs.desktop_opens = true;
    window.exportToExcel();
    EXPECT_EQ(dialogs.errors.size(), 1) << "opened: nothing to say";
}

// A memory or an opened file stays in the window while live captures arrive;
// the window counts them, and "Live" (or memory 0) shows the newest.
TEST(ScopeWindows, AMemoryStaysShownUntilTheUserGoesLive) {
    ScopeWindows scope(nullptr, nullptr);
    COSCList panel;
    QObject::connect(&panel, &COSCList::slotClicked, &scope, &ScopeWindows::showSlot);
    scope::testing::WaveformFrameBuilder memory;
    memory.set(0, 2).set(2, 5).set(52, 3);  // REC at 5.00 V/div in memory 3
    scope.onWaveformBlock(memory.text());
    scope.onWaveformBlock(OneVoltCapture());
    COSCDlg& window = *scope.window();
    EXPECT_FALSE(window.liveButton().isVisible()) << "live already";

    panel.slotButton(3)->click();
    ASSERT_EQ(window.record(), scope.store()[3]);
    scope.onWaveformBlock(HundredMillivoltCapture());
    scope.onWaveformBlock(OneVoltCapture());
    EXPECT_EQ(window.record(), scope.store()[3]) << "the memory stays";
    EXPECT_EQ(scope.store()[0].info.volts_per_div_label, "1.00 V/div") << "slot 0 goes on";
    EXPECT_TRUE(window.liveButton().isVisible());
    EXPECT_EQ(window.liveNote().text(), QStringLiteral("2 live captures arrived"));

    window.liveButton().click();
    EXPECT_EQ(window.record(), scope.store()[0]);
    EXPECT_TRUE(window.captionBox().text().startsWith(QStringLiteral("0 ")));
    EXPECT_FALSE(window.liveButton().isVisible());
    scope.onWaveformBlock(HundredMillivoltCapture());
    EXPECT_EQ(window.record().info.volts_per_div_label, "100.0 mV/div") << "live again";

    // A file holds the window the same way; memory 0 on the panel goes live.
    window.resize(1400, 700);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a_rather_long_capture_name.osc"));
    window.saveCapture(path);
    ASSERT_TRUE(scope.openFile(path));
    EXPECT_EQ(window.captionBox().cursorPosition(), 0) << "the file's name in sight";
    EXPECT_GE(window.captionBox().width(),
              window.captionBox().fontMetrics().horizontalAdvance(window.captionBox().text()))
        << "as wide as its text when the window allows";
    const scope::WaveformRecord file = window.record();
    scope.onWaveformBlock(OneVoltCapture());
    EXPECT_EQ(window.record(), file);
    panel.liveButton()->click();
    EXPECT_EQ(window.record(), scope.store()[0]);
}

// The window the user is working in, once the events have been delivered.
QWidget* ActiveWindowNow() {
    QApplication::processEvents();
    return QApplication::activeWindow();
}

// The window comes to the front when the user asks for it: "Live" on the
// memory panel, a memory, or Window > "OSC" (bringToFront), which also shows
// a capture when the window is not on the screen. A capture arriving on its
// own never takes the front from the main window.
TEST(ScopeWindows, ComesToTheFrontWhenTheUserAsksForIt) {
    QWidget main_window;
    main_window.resize(600, 400);
    main_window.show();
    ScopeWindows scope(&main_window, nullptr);
    QSignalSpy availability(&scope, &ScopeWindows::availabilityChanged);
    COSCList panel;
    QObject::connect(&panel, &COSCList::slotClicked, &scope, &ScopeWindows::showSlot);
    EXPECT_FALSE(scope.canShow());
    scope.bringToFront();
    EXPECT_EQ(scope.window(), nullptr) << "nothing to show yet";

    scope.onWaveformBlock(OneVoltCapture());
    ASSERT_NE(scope.window(), nullptr);
    EXPECT_TRUE(scope.canShow());
    EXPECT_EQ(availability.count(), 1);
    const auto main_window_in_front = [&] {
        main_window.activateWindow();
        ASSERT_EQ(ActiveWindowNow(), &main_window);
    };
    main_window_in_front();
    scope.onWaveformBlock(OneVoltCapture());
    EXPECT_EQ(ActiveWindowNow(), &main_window) << "a capture alone stays behind";

    main_window_in_front();
    panel.liveButton()->click();  // "Live" on the memory panel
    EXPECT_EQ(ActiveWindowNow(), scope.window());

    main_window_in_front();
    scope.bringToFront();  // Window > "OSC"
    EXPECT_EQ(ActiveWindowNow(), scope.window());

    scope.window()->showMinimized();
    main_window_in_front();
    scope.bringToFront();
    EXPECT_FALSE(scope.window()->isMinimized());
    EXPECT_EQ(ActiveWindowNow(), scope.window());

    // Closed and deleted: Window > "OSC" makes it again, with the live capture.
    scope.window()->close();
    QTest::qWait(ScopeWindows::kDeleteDelayMs + 200);
    ASSERT_EQ(scope.window(), nullptr);
    EXPECT_TRUE(scope.canShow()) << "the captures stay";
    scope.bringToFront();
    ASSERT_NE(scope.window(), nullptr);
    EXPECT_TRUE(scope.window()->isVisible());
    EXPECT_EQ(ActiveWindowNow(), scope.window());
    EXPECT_TRUE(scope.window()->captionBox().text().startsWith(QStringLiteral("0 ")));
}

// With only memories received, Window > "OSC" shows the first of them.
TEST(ScopeWindows, WithOnlyMemoriesTheFirstOneComesToTheFront) {
    ScopeWindows scope(nullptr, nullptr);
    scope::testing::WaveformFrameBuilder memory;
    memory.set(0, 1).set(52, 6);  // a HOLD capture in memory 6
    scope.onWaveformBlock(memory.text());
    memory.set(52, 9);
    scope.onWaveformBlock(memory.text());
    ASSERT_NE(scope.window(), nullptr);
    ASSERT_FALSE(scope.window()->isVisible()) << "made, hidden, by the first capture";
    scope.bringToFront();
    EXPECT_TRUE(scope.window()->isVisible());
    EXPECT_TRUE(scope.window()->captionBox().text().startsWith(QStringLiteral("6 | ")));
}

// The window's frame keeps its place and shrinks into the screen; only what
// its minimum size cannot give up moves in.
TEST(ScopeWindows, TheWindowFitsOnTheScreen) {
    const QRect screen(0, 0, 1600, 1000);
    const QMargins frame(2, 25, 2, 2);
    const QSize minimum(400, 300);
    const struct {
        QRect wanted;
        QRect fitted;
    } cases[] = {
        {QRect(384, 130, 1226, 870), QRect(384, 130, 1216, 870)},  // 10 px past the edge
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},    // inside: unchanged
        {QRect(1500, 900, 800, 600), QRect(1196, 673, 404, 327)},  // shrunk, then moved in
        {QRect(1400, 100, 200, 100), QRect(1196, 100, 404, 327)},  // the minimum holds
        {QRect(-50, -20, 3000, 2000), QRect(0, 0, 1600, 1000)},    // larger than the screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitWindowFrame(c.wanted, frame, screen, minimum), c.fitted) << c.wanted.x();
    }
}

// However small the window is made (a small screen, or a large scale), it
// keeps room for its graph's smallest size: the graph, with "Fast" and "Slow"
// at its right edge, is never cut by the window's edge.
TEST(ScopeGraph, TheWindowNeverCutsItsGraph) {
    COSCDlg window;
    window.setRecord(Capture(0));
    window.showWaveformView();
    window.show();
    for (const QSize size : {QSize(900, 620), QSize(460, 400), QSize(300, 200)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        QApplication::processEvents();
        EXPECT_TRUE(window.rect().contains(window.graph().geometry()))
            << window.width() << "x" << window.height() << " holds "
            << window.graph().geometry().right() << "," << window.graph().geometry().bottom();
    }
}

// What a graph of `size` (800 x 500 pixels unless given) draws for `record`,
// in the waveform view.
QImage GraphPicture(const scope::WaveformRecord& record, QSize size = QSize(800, 500)) {
    COSCDlg window;
    window.resize(1000, 700);
    window.show();
    window.setRecord(record);
    window.showWaveformView();
    window.graph().resize(size);
    window.graph().resetView();
    return window.graph().grab().toImage();
}

bool IsWhite(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

// The screen geometry of DrawScope: side margin 25, top margin 50.
constexpr int kScopeSide = 25;
constexpr int kScopeTop = 50;

// "Fast" and "Slow" stand whole in the band under the plot, whichever of them
// is active (yellow): neither is cut by the graph's bottom edge.
TEST(ScopeGraph, FastAndSlowStandWholeUnderThePlot) {
    for (const int speed : {0, 1}) {
        SCOPED_TRACE(speed);
        scope::WaveformRecord record = Capture(0);
        record.info.speed = speed;
        const QImage image = GraphPicture(record);
        const int plot_bottom = image.height() - kScopeTop;
        const int speed_left = image.width() - 3 * kScopeSide;  // right of the trigger box
        int top = image.height();
        int bottom = -1;
        for (int y = plot_bottom + 1; y < image.height(); ++y) {
            for (int x = speed_left; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() < 100) {  // yellow
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GE(bottom, 0) << "the active speed is yellow";
        EXPECT_LT(bottom, image.height() - 2) << "cut by the bottom edge";
        // Slow stands under Fast.
        EXPECT_EQ(top > plot_bottom + (image.height() - plot_bottom) / 3, speed == 1) << top;
    }
}

// The kind box of the header names the kind of every capture: a live
// capture, of no stored kind, reads "No store" there, as on the memory panel.
TEST(ScopeGraph, TheKindBoxNamesTheKindOfEveryCapture) {
    EXPECT_EQ(scope::CaptureKindText(0), "No store");
    EXPECT_EQ(scope::CaptureKindText(3), "FFT");
    for (const int type : {0, 1, 2, 3, 4, 7}) {
        SCOPED_TRACE(type);
        const QImage image = GraphPicture(Capture(type));
        int text_pixels = 0;
        for (int y = 0; y < kScopeTop; ++y) {
            for (int x = image.width() / 2 - 2 * kScopeSide + 1;
                 x < image.width() / 2 + 2 * kScopeSide; ++x) {
                text_pixels += IsWhite(image, x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(text_pixels, 20) << "white text in the box";
    }
}

// At its smallest size the graph's readouts stand apart as on a larger one:
// the date and the time end before the kind box, and the rate and period
// texts before the trigger box (left empty here: no trigger symbol).
TEST(ScopeGraph, AtItsSmallestSizeTheReadoutsStandApart) {
    scope::WaveformRecord record = Capture(0);
    record.info.trigger_edge = 0;
    const QImage image =
        GraphPicture(record, QSize(paint::kSmallestGraphWidth, paint::kSmallestGraphHeight));
    const int width = image.width();
    const int height = image.height();
    const int m = kScopeSide;
    int header_text = 0;  // in the columns just before the kind box
    for (int y = 0; y < kScopeTop; ++y) {
        for (int x = width / 2 - 2 * m - 4; x < width / 2 - 2 * m; ++x) {
            header_text += IsWhite(image, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(header_text, 0);
    int trigger_box_text = 0;
    const int plot_width = width - 2 * m;
    for (int y = height - kScopeTop + 5; y <= height - 5; ++y) {
        for (int x = plot_width - 3 * m - 3; x <= plot_width - m - 3; ++x) {
            trigger_box_text += IsWhite(image, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(trigger_box_text, 0);
}

// meterdesk-cli osc --pdf prints a capture without a window, from the picture
// that a window of 1000x700 that is never shown computes: such a window lays
// nothing out, so its graph keeps its smallest size.
struct CommandLineCase {
    int capture_type;
    bool spectrum;
};

class CommandLinePicture : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLinePicture, IsThePictureOfAWindowNeverShown) {
    const CommandLineCase c = GetParam();
    const scope::WaveformRecord record = Capture(c.capture_type);
    COSCDlg window;
    window.resize(1000, 700);
    window.setRecord(record);
    window.showWaveformView();
    if (c.spectrum) {
        window.toggleSpectrum();
    }
    const paint::ScopePicture picture =
        paint::CapturePicture(record, c.spectrum ? scope::kSpectrumCount : scope::kSampleCount,
                              paint::kSmallestGraphWidth, paint::kSmallestGraphHeight);
    EXPECT_EQ(picture, window.graph().picture());
}

INSTANTIATE_TEST_SUITE_P(Captures, CommandLinePicture,
                         ::testing::Values(CommandLineCase{4, false},   // Single
                                           CommandLineCase{3, false},   // FFT, its waveform
                                           CommandLineCase{3, true}));  // FFT, its spectrum

// The graph of the fixture capture (waveform view) and of an FFT capture
// (spectrum view), compared with their golden pictures.
// MD_UPDATE_GOLDEN=1 writes new golden pictures instead of comparing.
class GoldenScope : public ::testing::TestWithParam<bool> {};

TEST_P(GoldenScope, MatchesTheGoldenPicture) {
    const bool spectrum = GetParam();
    const QString name = spectrum ? QStringLiteral("osc_spectrum") : QStringLiteral("osc_waveform");
    COSCDlg window;
    window.resize(1000, 700);
    window.show();
    if (spectrum) {
        window.setRecord(Capture(3));
        window.showCapture(300);
        window.toggleSpectrum();
    } else {
        QFile file(QStringLiteral(MD_SHARED_FIXTURES "/scope_single_capture.osc"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        window.setRecord(scope::ReadOsc(std::string_view(bytes.constData(), bytes.size())));
        window.showWaveformView();
    }
    window.graph().resize(800, 500);
    window.graph().resetView();
    test::ExpectMatchesGolden(window.graph().grab().toImage(), QStringLiteral(MD_SHARED_FIXTURES),
                              QStringLiteral(MD_SCREENS_DIR), name);
}

INSTANTIATE_TEST_SUITE_P(BothViews, GoldenScope, ::testing::Bool());

}  // namespace
}  // namespace md::scope_ui
