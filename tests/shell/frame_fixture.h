// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "app/shell/main_frame.h"
#include "app/shell/meter_station.h"
#include "io/link_clock.h"
#include "sim/simulator_options.h"

#include "../recordings_ui/scripted_dialogs.h"

namespace md::test {

// A main frame with its settings in a temporary folder. With `demo` the link
// uses the in-process simulated meter, set up with `simulator`; `clock` may
// run the link (and the simulated meter) faster than real time.
class FrameFixture : public ::testing::Test {
  protected:
    void makeFrame(bool demo, const sim::SimulatorOptions& simulator = {},
                   io::LinkClock clock = io::LinkClock::steady());
    QString settingsFile() const { return dir_.filePath(QStringLiteral("MultipleSetInfo.ini")); }

    QTemporaryDir dir_;
    std::unique_ptr<QSettings> app_settings_;
    std::unique_ptr<shell::CMainFrame> frame_;
};

}  // namespace md::test
