// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/protocol/meter_events.h"

namespace md::shell {

// The desktop program's command line. Plain file arguments are ignored, as
// the program never opens a document at start-up on its own; the desktop's
// open of a ".mLog" file comes through --open.
struct AppOptions {
    bool demo = false;  // the in-process simulated meter instead of a serial port
    std::optional<protocol::DisplayMode> demo_mode;  // the simulated meter holds this display mode
    QString demo_scenario = QStringLiteral("live");  // what the simulated meter does
    QString settings_file;                           // settings file instead of the per-user one
    QString open_file;                // a recording to open (handed to a running instance)
    bool auto_connect = false;        // scan and connect to the first meter found
    bool auto_start = false;          // then start live recording once readings arrive
    QString screenshot_file;          // save a picture of the window before quitting
    int quit_after_ms = 0;            // quit after this time; 0 runs until closed
    bool report_first_paint = false;  // print "painted" once the first window is painted
};

struct AppOptionsResult {
    std::optional<AppOptions> options;
    QString error;      // set when the command line is wrong
    bool help = false;  // --help or --version was asked for; `error` holds the text
};

AppOptionsResult ParseAppOptions(const QStringList& arguments);

}  // namespace md::shell
