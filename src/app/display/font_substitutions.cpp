// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display/font_substitutions.h"

#include <QFont>
#include <QString>

namespace md::display {

void InstallFontSubstitutions() {
    // The LCD font is asked for by the misspelt name the meter's screens use; a
    // face of that name never exists, so without this it would fall back to
    // whatever the machine's default happens to be.
    QFont::insertSubstitution(QStringLiteral("Time New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

}  // namespace md::display
