// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// BlueZ's D-Bus names and the shape of its object tree (org.freedesktop.DBus.
// ObjectManager's GetManagedObjects: path → interface → property → value),
// shared by the adapter listing and the simulated BlueZ.
//
// Only the simulated BlueZ registers the two maps with QtDBus: a process
// that uses Qt Bluetooth must not, as Qt Bluetooth registers the same C++
// types under its own names and its signals stop matching otherwise.

#include <QDBusObjectPath>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace md::io {

inline constexpr char kBluezService[] = "org.bluez";
inline constexpr char kAdapterInterface[] = "org.bluez.Adapter1";
inline constexpr char kDeviceInterface[] = "org.bluez.Device1";
inline constexpr char kGattServiceInterface[] = "org.bluez.GattService1";
inline constexpr char kGattCharacteristicInterface[] = "org.bluez.GattCharacteristic1";
inline constexpr char kGattDescriptorInterface[] = "org.bluez.GattDescriptor1";
inline constexpr char kObjectManagerInterface[] = "org.freedesktop.DBus.ObjectManager";
inline constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";

// The properties of each interface of one object.
using InterfaceMap = QMap<QString, QVariantMap>;
// Every object BlueZ exports, by path.
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

}  // namespace md::io
