// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "app/shell/build_info.h"
#include "app/shell/tool_icons.h"

namespace md::shell {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));

    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_LargeIconSize) * 3 / 2;
    icon->setPixmap(ToolIcon(ToolGlyph::AppIcon).pixmap(QSize(side, side)));
    icon->setObjectName(QStringLiteral("aboutIcon"));

    auto* text = new QLabel(QStringLiteral("Holvak Multimeter Software Version 1.2 "), this);
    text->setObjectName(QStringLiteral("aboutText"));
    // The program itself, as a fault report must name it; selectable, so
    // that it can be copied.
    auto* build = new QLabel(ProgramBuildText(), this);
    build->setObjectName(QStringLiteral("aboutBuild"));
    build->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->addWidget(text);
    texts->addWidget(build);
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace md::shell
