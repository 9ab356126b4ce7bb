// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace md::shell {

// The commit the program was built from (written at build time).
extern const char kBuildId[];

// Which program this is, for a fault report: "meterdesk 1.3.0 (build
// c272379, Qt 6.4.2)", the build being the commit the program was built from.
QString ProgramBuildText();

}  // namespace md::shell
