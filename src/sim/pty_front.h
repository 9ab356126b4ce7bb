// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pseudo-terminal front of the simulator: the host opens the slave side as
// if it were the dongle's serial port; the simulator reads and writes the
// master side. The simulator holds the slave open itself so that the master
// stays usable while no host has the port open, and keeps the line raw.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace md::sim {

class PtyFront {
  public:
    PtyFront();  // throws std::system_error
    ~PtyFront();
    PtyFront(const PtyFront&) = delete;
    PtyFront& operator=(const PtyFront&) = delete;

    // The device path a host opens ("/dev/pts/N").
    const std::string& slavePath() const { return slave_path_; }

    // What the host wrote, waiting up to `timeout_ms` for the first byte.
    std::vector<std::uint8_t> read(int timeout_ms);
    // Writes without blocking; what the line cannot take now is dropped, as a
    // dongle drops what its host does not read.
    void write(std::span<const std::uint8_t> bytes);

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
};

}  // namespace md::sim
