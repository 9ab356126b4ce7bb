// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings file "MultipleSetInfo.ini", section "Vantro_PORT": the dongle's
// port ("COMPORT", a number or a device path kept as text, 3 when missing) and
// the address of the last meter ("MAC"). Each write reaches the file at once.

#include <QString>

namespace md::io {

class LinkSettings {
  public:
    // Empty `file`: the user's application-data folder (QStandardPaths).
    explicit LinkSettings(const QString& file = {});

    // The full file name; the bare file name when no folder can be determined.
    // NOLINTNEXTLINE(readability-identifier-naming): the design's name
    QString SettingsPath() const { return path_; }
    void setPath(const QString& file);

    // NOLINTBEGIN(readability-identifier-naming): the design's name
    QString ReadPortSetting() const;  // "3" when the file, section or key is missing
    void WritePortSetting(const QString& port);
    void WriteMacSetting(const QString& mac);
    QString ReadMacSetting() const;  // empty when missing
                                     // NOLINTEND(readability-identifier-naming)

  private:
    QString path_;
};

}  // namespace md::io
