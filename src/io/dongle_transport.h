// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the link needs from the dongle's side: bytes out, bytes in. The serial
// port (CComPort) and the in-process simulator (sim::SimulatorTransport) both fit.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace md::io {

class DongleTransport {
  public:
    // Called on the transport's own thread with every chunk received.
    using DataCallback = std::function<void(const std::uint8_t* data, std::size_t size)>;
    // Called on the transport's own thread when the device went away.
    using ClosedCallback = std::function<void(const QString& reason)>;

    virtual ~DongleTransport() = default;

    // Both are set before the transport starts and never change afterwards.
    virtual void setDataCallback(DataCallback callback) = 0;
    virtual void setClosedCallback(ClosedCallback callback) = 0;

    // Starts delivering data once the callbacks are set (a serial port
    // delivers from the moment it is open).
    virtual void start() {}
    // Writes from any thread; returns when the bytes are sent. The count
    // written, 0 when the transport is closed.
    virtual std::size_t writeBytes(const std::uint8_t* data, std::size_t size) = 0;
    // The largest chunk one delivery hands to the data callback.
    virtual void setReadChunk(int bytes) = 0;
    virtual bool isOpen() const = 0;
    // Stops the reader; no callback runs after this returns.
    virtual void close() = 0;
};

}  // namespace md::io
