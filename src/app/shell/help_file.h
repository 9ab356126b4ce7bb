// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace md::shell {

// The manual's first page in the places it may be, in the order they are
// tried: beside the program (a build tree or an unpacked copy), then the data
// folder of an installed program (<prefix>/share/meterdesk/manual).
QStringList ManualCandidates(const QString& program_directory);

// The first of the candidates that exists; empty when none does.
QString FindManual(const QString& program_directory);

}  // namespace md::shell
