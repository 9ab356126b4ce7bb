// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/recording_set.h"
#include "io/meter_link.h"

namespace md::io {

// The link's `receiving` and `recording` as the recordings read them, and
// Start/Stop as requests to the link thread, which owns `recording`.
class MeterLinkFlags final : public md::recordings::LinkFlags {
  public:
    explicit MeterLinkFlags(MeterLink& link) : link_(link) {}
    bool receiving() const override { return link_.receiving(); }
    bool recording() const override { return link_.recording(); }
    void requestRecording(bool on) override { link_.requestRecording(on); }
    bool startPending() const override { return link_.startPending(); }

  private:
    MeterLink& link_;
};

}  // namespace md::io
