// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/link_settings.h"

#include "io/user_data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace md::io {
namespace {

constexpr const char* kFileName = "MultipleSetInfo.ini";
constexpr const char* kPortKey = "Vantro_PORT/COMPORT";
constexpr const char* kMacKey = "Vantro_PORT/MAC";
constexpr const char* kDefaultPort = "3";

// The desktop program and the CLI share one file.
QString DefaultPath() {
    return UserDataFolder() + "/" + kFileName;
}

void WriteKey(const QString& path, const char* key, const QString& value) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

}  // namespace

LinkSettings::LinkSettings(const QString& file) {
    setPath(file);
}

void LinkSettings::setPath(const QString& file) {
    path_ = file.isEmpty() ? DefaultPath() : file;
}

QString LinkSettings::ReadPortSetting() const {
    const QString port = QSettings(path_, QSettings::IniFormat).value(kPortKey).toString();
    return port.isEmpty() ? QString(kDefaultPort) : port;
}

QString LinkSettings::ReadMacSetting() const {
    return QSettings(path_, QSettings::IniFormat).value(kMacKey).toString();
}

void LinkSettings::WritePortSetting(const QString& port) {
    WriteKey(path_, kPortKey, port);
}

void LinkSettings::WriteMacSetting(const QString& mac) {
    WriteKey(path_, kMacKey, mac);
}

}  // namespace md::io
