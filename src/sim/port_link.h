// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fixed path for the simulator's port, as udev gives a dongle one
// (/dev/serial/by-id/...): a symbolic link to the current pseudo-terminal.
// A dongle unplugged and plugged in again comes back as a new terminal behind
// the same path, so a host that remembered the path can open it again.

#include <string>

namespace md::sim {

class PortLink {
  public:
    explicit PortLink(std::string path) : path_(std::move(path)) {}
    ~PortLink() { remove(); }
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    const std::string& path() const { return path_; }
    // Points the path at `target`, replacing what was there in one step;
    // throws std::system_error.
    void pointTo(const std::string& target);
    // Removes the path (the port has gone); nothing when it is not there.
    void remove();

  private:
    std::string path_;
};

}  // namespace md::sim
