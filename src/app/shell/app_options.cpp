// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/app_options.h"

#include <QCommandLineParser>

#include <string>

#include "app/shell/build_info.h"
#include "sim/meter_scenario.h"

namespace md::shell {

AppOptionsResult ParseAppOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Holvak Multimeter Software"));
    const QCommandLineOption help_option = parser.addHelpOption();
    const QCommandLineOption version_option = parser.addVersionOption();
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Use the built-in simulated meter as the port."));
    const QCommandLineOption demo_mode(
        QStringLiteral("demo-mode"),
        QStringLiteral("With the simulated meter (implies --demo): hold display MODE (Basic, "
                       "MaxMinAvg, Relative, Peak, DcAc, AcDual or Frequency) instead of "
                       "touring the functions."),
        QStringLiteral("MODE"));
    QStringList scenarios;
    for (const std::string& name : sim::ScenarioNames()) {
        scenarios << QString::fromStdString(name);
    }
    const QCommandLineOption demo_scenario(
        QStringLiteral("demo-scenario"),
        QStringLiteral("With the simulated meter (implies --demo): play SCENARIO (%1; live "
                       "readings by default).")
            .arg(scenarios.join(QStringLiteral(", "))),
        QStringLiteral("SCENARIO"));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Use FILE as the settings file."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("Open the recording FILE (in the program already running, if any)."),
        QStringLiteral("FILE"));
    const QCommandLineOption auto_connect(
        QStringLiteral("autoconnect"),
        QStringLiteral(
            "Scan and connect to the first meter found, as the Scan Device dialog does."));
    const QCommandLineOption auto_start(
        QStringLiteral("autostart"),
        QStringLiteral("With --autoconnect: choose Real Time > Start once readings arrive."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the window to FILE."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption quit_after(
        QStringLiteral("quit-after"),
        QStringLiteral("Quit after SECONDS (the screenshot is taken just before)."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption report_first_paint(
        QStringLiteral("report-first-paint"),
        QStringLiteral("Print \"painted\" on standard output once the first window has been "
                       "painted (for timing the start)."));
    parser.addOptions({demo, demo_mode, demo_scenario, settings, open, auto_connect, auto_start,
                       screenshot, quit_after, report_first_paint});
    parser.addPositionalArgument(QStringLiteral("[file...]"),
                                 QStringLiteral("Ignored: use --open to open a recording."));

    AppOptionsResult result;
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (parser.isSet(help_option) || parser.isSet(version_option)) {
        result.help = true;
        result.error = parser.isSet(help_option) ? parser.helpText() : ProgramBuildText();
        return result;
    }

    AppOptions options;
    options.demo = parser.isSet(demo) || parser.isSet(demo_mode) || parser.isSet(demo_scenario);
    if (parser.isSet(demo_scenario)) {
        options.demo_scenario = parser.value(demo_scenario);
        if (!scenarios.contains(options.demo_scenario)) {
            result.error = QStringLiteral("--demo-scenario: unknown scenario \"%1\" (%2)")
                               .arg(options.demo_scenario, scenarios.join(QStringLiteral(", ")));
            return result;
        }
    }
    if (parser.isSet(demo_mode)) {
        options.demo_mode = protocol::DisplayModeFromName(parser.value(demo_mode).toStdString());
        if (!options.demo_mode) {
            result.error = QStringLiteral("--demo-mode: unknown display mode \"%1\"")
                               .arg(parser.value(demo_mode));
            return result;
        }
    }
    options.settings_file = parser.value(settings);
    // The desktop entry passes "--open=%f", which is "--open=" without a file.
    options.open_file = parser.value(open);
    options.auto_connect = parser.isSet(auto_connect);
    options.auto_start = parser.isSet(auto_start);
    options.screenshot_file = parser.value(screenshot);
    options.report_first_paint = parser.isSet(report_first_paint);
    if (parser.isSet(quit_after)) {
        bool ok = false;
        const double seconds = parser.value(quit_after).toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 86400) {
            result.error = QStringLiteral("--quit-after needs a number of seconds");
            return result;
        }
        options.quit_after_ms = static_cast<int>(seconds * 1000);
    }
    result.options = options;
    return result;
}

}  // namespace md::shell
