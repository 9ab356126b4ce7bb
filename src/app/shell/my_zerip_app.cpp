// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/my_zerip_app.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <cstdio>

#include "app/display/font_substitutions.h"
#include "app/recordings/recording_windows.h"
#include "app/shell/app_options.h"
#include "app/shell/auto_connect.h"
#include "app/shell/first_paint_report.h"
#include "app/shell/instance_channel.h"
#include "app/shell/main_frame.h"
#include "app/shell/program_settings.h"
#include "app/shell/timed_exit.h"
#include "app/shell/tool_icons.h"
#include "io/file_folders.h"
#include "io/meter_link.h"
#include "io/user_data_folder.h"
#include "sim/simulator_transport.h"

namespace md::shell {

int CMyZeripApp::run(const QStringList& arguments) {
    const AppOptionsResult parsed = ParseAppOptions(arguments);
    if (!parsed.options) {
        std::fprintf(parsed.help ? stdout : stderr, "%s\n", qPrintable(parsed.error));
        return parsed.help ? 0 : 2;
    }
    const AppOptions& options = *parsed.options;

    InstanceChannel channel(InstanceChannel::defaultName());
    if (!options.open_file.isEmpty() && channel.handOff(options.open_file)) {
        return 0;
    }

    display::InstallFontSubstitutions();
    QApplication::setWindowIcon(ToolIcon(ToolGlyph::AppIcon));
    auto* link = new io::MeterLink(options.settings_file);
    if (options.demo) {
        sim::SimulatorOptions simulator;
        simulator.mode = options.demo_mode;
        simulator.scenario = options.demo_scenario.toStdString();
        link->useTransport(md::sim::SimulatorTransportFactory(simulator));
    }
    if (options.report_first_paint) {
        new FirstPaintReport(&app_);
    }
    const QString settings_path = ProgramSettingsPath(options.settings_file, UserConfigFolder());
    if (options.settings_file.isEmpty()) {
        TakeOverEarlierSettings(settings_path, UserConfigFolder());
    }
    QSettings app_settings(settings_path, QSettings::IniFormat);
    io::FileFolders::keepIn(&app_settings);
    CMainFrame frame(link, app_settings, io::JournalFolder());
    // An unattended run never waits for an answer; its journals stay for the
    // next start to offer.
    frame.recordings().setAskBeforeClosing(options.quit_after_ms <= 0);
    if (channel.listen()) {
        QObject::connect(&channel, &InstanceChannel::filesHandedOver, &frame,
                         &CMainFrame::openRecordings);
    }
    // Without a window manager (a bare X server) "maximised" has no effect, so
    // the window is also given the screen's whole free area.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        frame.setGeometry(screen->availableGeometry());
    }
    frame.showMaximized();
    if (!options.open_file.isEmpty()) {
        frame.openRecording(options.open_file);
    }
    if (options.auto_connect) {
        new AutoConnect(frame, options.auto_start);
    }
    if (options.quit_after_ms > 0) {
        new TimedExit(frame, options.screenshot_file, options.quit_after_ms);
    }
    return app_.exec();
}

}  // namespace md::shell
