// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The computer's own Bluetooth adapters as BlueZ reports them on the system
// bus, with the reason when none can be used: BlueZ not running, the bus
// refusing us by its policy, or no adapter at all.

#include "io/link_failure.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace md::io {

struct BluetoothAdapter {
    QString name;     // "hci0", the last part of its object path
    QString address;  // "00:1A:7D:DA:71:13"
    bool powered = false;
};

struct AdapterList {
    enum class Problem { None, BluezNotRunning, NoAnswer, AccessDenied, NoAdapter, Other };
    std::vector<BluetoothAdapter> adapters;
    Problem problem = Problem::None;
    QString detail;  // the bus's own error text, when there was one
};

// Asks BlueZ and waits for its answer (a few milliseconds, kBluezAnswerMs at
// most): for the link's thread and the CLI, never the user interface's thread.
AdapterList ListBluetoothAdapters();
inline constexpr int kBluezAnswerMs = 5000;
// Asks BlueZ without waiting: `done` runs on `context`'s thread once BlueZ
// answered (kBluezAnswerMs at most), never before this returns, and not at all
// when `context` is deleted first.
void ListBluetoothAdaptersLater(QObject* context, std::function<void(AdapterList)> done);

// Whether the adapter `name` is discovering (its "Discovering" property);
// nothing when BlueZ does not say within kBluezAnswerMs.
std::optional<bool> BluetoothAdapterDiscovering(const QString& name);
// The adapter named `name` ("hci0"), or none.
std::optional<BluetoothAdapter> FindBluetoothAdapter(const AdapterList& list, const QString& name);

// The adapter `name` when BlueZ has it and it is switched on; otherwise why
// it cannot be used.
struct AdapterCheck {
    std::optional<BluetoothAdapter> usable;
    LinkFailure failure;  // when not usable
};
AdapterCheck CheckBluetoothAdapter(const QString& name);
// "hci0 (00:1A:7D:DA:71:13)", as the adapter choice lists it.
QString AdapterLabel(const BluetoothAdapter& adapter);
// Why `list` offers no adapter, as a sentence for the user; empty when it does.
QString AdapterProblemText(const AdapterList& list);
// Switches the adapter on (as desktop Bluetooth tools offer to) without
// waiting: `done` runs on `context`'s thread with the error text when BlueZ
// refused (rfkill, policy) or did not answer, empty on success.
void PowerOnBluetoothAdapterLater(const QString& name, QObject* context,
                                  std::function<void(QString)> done);

}  // namespace md::io
