// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_fixture.h"

#include "io/meter_link.h"
#include "sim/simulator_transport.h"

namespace md::test {

// Builds the settings, then the link, then the frame that receives both, with their files under
// the temporary folder.
void FrameFixture::makeFrame(bool demo, const sim::SimulatorOptions& simulator,
                             io::LinkClock clock) {
    // Failure leaves only this function, with frame_ not yet built.
    ASSERT_TRUE(dir_.isValid());
    app_settings_ =
        std::make_unique<QSettings>(dir_.filePath(QStringLiteral("app.ini")), QSettings::IniFormat);
    auto* link = new io::MeterLink(settingsFile(), nullptr, clock);
    if (demo) {
        link->useTransport(md::sim::SimulatorTransportFactory(simulator));
    }
    // Members are destroyed in reverse order, so the frame goes before the settings it was given.
    frame_ = std::make_unique<shell::CMainFrame>(link, *app_settings_,
                                                 dir_.filePath(QStringLiteral("journals")));
}

}  // namespace md::test
