// SPDX-License-Identifier: GPL-3.0-or-later
// The core-only build has no Qt DBus, so no BlueZ face.
#include "sim/bluez_run.h"

#include <iostream>

namespace md::sim {

int RunBluezFront(const SimulatorOptions& /*options*/, const BluezOptions& /*bluez*/,
                  const std::string& /*bus_address*/) {
    std::cerr << "meterdesk-sim: this build has no BlueZ face (it was built without Qt DBus)\n";
    return 2;
}

}  // namespace md::sim
