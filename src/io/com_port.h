// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The dongle's serial port: QSerialPort at 115200 baud, 8N1, no flow control,
// living on its own reader thread. Every chunk read (at most `read_chunk`
// bytes) goes to the data callback on that thread; writes from any thread are
// carried out on it and return once the bytes are sent. ClosePort() returns
// only after the reader has stopped delivering.

#include "io/dongle_transport.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class QThread;

namespace md::io {

class PortReader;

inline constexpr int kDongleBaudRate = 115200;
inline constexpr int kInitialReadChunk = 100;

class CComPort : public DongleTransport {
  public:
    CComPort();
    ~CComPort() override;
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    struct OpenError {
        QString reason;
        bool permission_denied = false;
    };
    // Closes a previous port first. False with the system's reason when the
    // device cannot be opened or configured.
    // NOLINTBEGIN(readability-identifier-naming): the design's name
    bool OpenPort(const QString& device, OpenError* error = nullptr);
    void ClosePort();
    // NOLINTEND(readability-identifier-naming)

    void setDataCallback(DataCallback callback) override;
    void setClosedCallback(ClosedCallback callback) override;
    std::size_t writeBytes(const std::uint8_t* data, std::size_t size) override;
    void setReadChunk(int bytes) override;
    bool isOpen() const override { return open_.load(); }
    void close() override { ClosePort(); }

    // The largest delivery so far (`read_chunk` bounds it).
    int largestDelivery() const;

  private:
    std::mutex port_lock_;  // open, close and write, so a write never meets a closing reader
    QThread* thread_ = nullptr;
    PortReader* reader_ = nullptr;
    std::shared_ptr<std::atomic<int>> read_chunk_;
    std::shared_ptr<std::atomic<int>> largest_delivery_;
    DataCallback on_data_;
    ClosedCallback on_closed_;
    std::atomic<bool> open_{false};
};

}  // namespace md::io
