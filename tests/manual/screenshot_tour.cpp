// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the manual's screenshots: the desktop program with the in-process
// simulated meter, driven through its own commands as a user drives it, each
// window saved as a PNG under the folder given on the command line. Fails
// (exit status 1, with the reason) when a window does not appear, so a
// change that breaks a pictured path also breaks the pictures' test.
//
//   screenshot_tour OUTPUT_FOLDER FIXTURE_FOLDER
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/display/font_substitutions.h"
#include "app/display/left_dlg.h"
#include "app/fft/fft_dlg.h"
#include "app/graph/graph_dlg.h"
#include "app/link/ble_scan.h"
#include "app/logger/logger_downloads.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_windows.h"
#include "app/scope/osc_dlg.h"
#include "app/scope/scope_windows.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/meter_station.h"
#include "app/shell/tool_icons.h"
#include "io/link_clock.h"
#include "io/meter_link.h"
#include "sim/simulator_options.h"
#include "sim/simulator_transport.h"

namespace {

using md::shell::CMainFrame;
namespace cmd = md::shell::cmd;

// The size every picture of the main window has, whatever the screen.
constexpr QSize kFrameSize(1100, 720);
constexpr int kWindowTimeoutMs = 15000;

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

void WaitFor(const std::function<bool()>& condition, const std::string& what) {
    if (!QTest::qWaitFor(condition, kWindowTimeoutMs)) {
        Fail("timed out waiting for " + what);
    }
}

// One run of the program: its own settings and journal folders, and the
// simulated meter playing `simulator`, three times faster than real time.
class Session {
  public:
    explicit Session(const md::sim::SimulatorOptions& simulator) {
        if (!folder_.isValid()) {
            Fail("no temporary folder");
        }
        settings_ = std::make_unique<QSettings>(folder_.filePath(QStringLiteral("app.ini")),
                                                QSettings::IniFormat);
        auto* link = new md::io::MeterLink(folder_.filePath(QStringLiteral("MultipleSetInfo.ini")),
                                           nullptr, md::io::LinkClock::faster(3));
        link->useTransport(md::sim::SimulatorTransportFactory(simulator));
        frame_ = std::make_unique<CMainFrame>(link, *settings_,
                                              folder_.filePath(QStringLiteral("journals")));
        frame_->recordings().setAskBeforeClosing(false);
        frame_->resize(kFrameSize);
        frame_->show();
        WaitFor([this] { return frame_->isVisible(); }, "the main window");
    }

    CMainFrame& frame() { return *frame_; }

    // ConnectBle, Scan, the meter's row, Connect; `pictured` sees the dialog
    // with the meter listed, before Connect.
    void connect(const std::function<void(QWidget&)>& pictured = {}) {
        frame_->commands().action(cmd::kConnectBle)->trigger();
        md::link_ui::CBleScan* dialog = frame_->scanDialog();
        dialog->scanButton()->click();
        QTableWidget* list = dialog->deviceList();
        WaitFor([list] { return list->rowCount() > 0; }, "the scan to find the meter");
        list->selectRow(0);
        if (pictured) {
            pictured(*dialog);
        }
        dialog->connectButton()->click();
        WaitFor([dialog] { return !dialog->isVisible(); }, "the connection");
        WaitFor([this] { return frame_->station().link().receiving(); }, "the meter's readings");
    }

  private:
    QTemporaryDir folder_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<CMainFrame> frame_;
};

class Tour {
  public:
    Tour(QString output, QString fixtures)
        : output_(std::move(output)), fixtures_(std::move(fixtures)) {}

    void run() {
        liveRecording();
        panelScreen();
        spectrum();
        oscilloscope();
        logger();
    }

  private:
    void save(QWidget& widget, const QString& name) {
        // Let pending layouts and paints finish first.
        QTest::qWait(300);
        const QString path = QDir(output_).filePath(name);
        if (!widget.grab().save(path)) {
            Fail("cannot write " + path.toStdString());
        }
        std::printf("%s\n", qPrintable(path));
    }

    // Runs `open`, which shows a modal dialog and returns when it closes;
    // `prepare` may work the dialog first; it is pictured once it has
    // settled, then dismissed.
    void saveModal(const QString& name, const std::function<void()>& open,
                   const std::function<void(QDialog&)>& prepare = {}) {
        bool pictured = false;
        std::string failure;  // no exception may cross Qt's event loop
        QTimer poll;
        poll.setInterval(100);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || pictured) {
                return;
            }
            pictured = true;
            try {
                if (prepare) {
                    prepare(*dialog);
                }
                save(*dialog, name);
            } catch (const std::exception& error) {
                failure = error.what();
            }
            dialog->reject();
        });
        poll.start();
        open();
        if (!failure.empty()) {
            Fail(failure);
        }
        if (!pictured) {
            Fail("no dialog for " + name.toStdString());
        }
    }

    // The meter connected, a live recording growing in its window, and the
    // recording's graph settings.
    void liveRecording() {
        Session session({});
        session.connect(
            [this](QWidget& dialog) { save(dialog, QStringLiteral("scan_device.png")); });
        CMainFrame& frame = session.frame();
        frame.commands().action(cmd::kStart)->trigger();
        const auto& set = frame.recordings().recordings();
        WaitFor(
            [&set] {
                return !set.recordings().empty() && set.recordings().front()->doc.count >= 40;
            },
            "forty recorded points");
        save(frame, QStringLiteral("main_window.png"));
        saveModal(QStringLiteral("graph_settings.png"),
                  [&frame] { frame.commands().action(cmd::kGraphSetting)->trigger(); });
        frame.commands().action(cmd::kStop)->trigger();
    }

    void panelScreen() {
        md::sim::SimulatorOptions simulator;
        simulator.mode = md::protocol::DisplayMode::MaxMinAvg;
        Session session(simulator);
        session.connect();
        md::display::CLeftDlg* panel = session.frame().displayPanel();
        WaitFor([panel] { return !panel->reading().function.empty(); }, "a reading on the panel");
        QTest::qWait(1500);  // a few readings, so the statistics differ
        save(*panel, QStringLiteral("panel_max_min_avg.png"));
    }

    // A recording of two tones opened from its file, and the FFT tool's
    // power spectrum of all its points: 256 values a segment, Hanning window.
    void spectrum() {
        Session session({});
        CMainFrame& frame = session.frame();
        frame.openRecording(QDir(fixtures_).filePath(QStringLiteral("fft_two_tones.mLog")));
        md::recordings_ui::CMyZeripView* view = frame.recordings().activeView();
        if (view == nullptr) {
            Fail("the FFT recording did not open");
        }
        const auto& points = frame.recordings().recordings().recordings().front()->doc.list0();
        const qint64 last = static_cast<qint64>(points.size()) - 1;
        saveModal(
            QStringLiteral("fft.png"),
            [view, last] { emit view->graph().fftRangeSelected(0, last); },
            [](QDialog& dialog) {
                auto* fft = qobject_cast<md::fft_ui::CFFTDlg*>(&dialog);
                if (fft == nullptr) {
                    Fail("the FFT tool opened another dialog");
                }
                fft->sizeList().setCurrentText(QStringLiteral("256"));
                fft->filterList().setCurrentText(QStringLiteral("Hanning"));
                fft->runButton().click();
            });
    }

    // The meter in scope mode: its live capture opens the "OSC" window.
    void oscilloscope() {
        md::sim::SimulatorOptions simulator;
        simulator.scenario = "scope";
        Session session(simulator);
        session.connect();
        md::scope_ui::ScopeWindows& scope = session.frame().station().scope();
        WaitFor([&scope] { return scope.window() != nullptr && scope.window()->isVisible(); },
                "the oscilloscope window");
        QTest::qWait(1000);
        save(*scope.window(), QStringLiteral("oscilloscope.png"));
    }

    // DataLogger > Download Multimeter Logger until every group is listed.
    void logger() {
        md::sim::SimulatorOptions simulator;
        simulator.scenario = "logger";
        Session session(simulator);
        session.connect();
        CMainFrame& frame = session.frame();
        QAction* download = frame.commands().action(cmd::kDownloadLogger);
        WaitFor([download] { return download->isEnabled(); }, "the logger command");
        download->trigger();
        md::logger_ui::LoggerDownloads& downloads = frame.station().loggerDownloads();
        WaitFor([&downloads] { return downloads.running(); }, "the download to start");
        WaitFor([&downloads] { return !downloads.running(); }, "the download to finish");
        save(frame, QStringLiteral("logger.png"));
    }

    QString output_;
    QString fixtures_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    md::display::InstallFontSubstitutions();
    QApplication::setWindowIcon(md::shell::ToolIcon(md::shell::ToolGlyph::AppIcon));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: screenshot_tour OUTPUT_FOLDER FIXTURE_FOLDER\n");
        return 2;
    }
    if (!QDir().mkpath(arguments.at(1))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    try {
        Tour(arguments.at(1), arguments.at(2)).run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "screenshot_tour: %s\n", error.what());
        return 1;
    }
    return 0;
}
