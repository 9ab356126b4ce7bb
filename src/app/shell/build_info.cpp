// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/build_info.h"

#include <QtGlobal>

namespace md::shell {

QString ProgramBuildText() {
    return QStringLiteral("meterdesk %1 (build %2, Qt %3)")
        .arg(QStringLiteral(MD_VERSION), QString::fromLatin1(kBuildId),
             QString::fromLatin1(qVersion()));
}

}  // namespace md::shell
