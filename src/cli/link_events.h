// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/link_reconnector.h"
#include "io/meter_link.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace md::cli {

// The link events of a command, in one order whatever the link does:
//
//   [failed (reconnecting failed)...] connected     the first connection
//   [closed] lost                                   the link went ("closed": its port went)
//   reconnecting (failed reconnecting)... connected attempts 1, 2, ... until readings return
//
// "connected" means readings (or other data) arrive from the meter, not only
// that the connect steps were sent: a meter that refuses every connect is
// never "connected". Each "failed" names its attempt and says why. A port
// that goes while no link is up is told as "closed" alone.
class LinkEvents {
  public:
    // Writes one event: its "state" and any more fields.
    using Printer = std::function<void(const nlohmann::ordered_json& event)>;

    // `reconnector` may be null (no reconnecting).
    LinkEvents(md::io::MeterLink& link, md::io::LinkReconnector* reconnector, Printer print);

    // How often the link came up.
    int connects() const { return connects_; }

  private:
    enum class State { NotYet, Up, Down };

    void up();
    void down();

    Printer print_;
    State state_ = State::NotYet;
    bool first_failure_told_ = false;
    int connects_ = 0;
};

}  // namespace md::cli
