// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/logger/wait_dlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace md::logger_ui {

CWaitDlg::CWaitDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      blocks_text_(new QLabel),
      blocks_(new QProgressBar),
      groups_text_(new QLabel),
      groups_(new QProgressBar),
      cancel_(new QPushButton(QStringLiteral("Cancel"))) {
    setObjectName(QStringLiteral("WaitDlg"));
    setModal(false);
    blocks_->setObjectName(QStringLiteral("1033"));
    groups_->setObjectName(QStringLiteral("1034"));
    for (QProgressBar* bar : {blocks_, groups_}) {
        bar->setTextVisible(false);
        bar->setMinimumWidth(260);
    }
    // Without a caption the window needs its own edge.
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(blocks_text_);
    inner->addWidget(blocks_);
    inner->addWidget(groups_text_);
    inner->addWidget(groups_);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    inner->addWidget(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    connect(cancel_, &QPushButton::clicked, this, &CWaitDlg::reject);
    reset();
}

void CWaitDlg::apply(const protocol::LoggerProgress& progress) {
    QProgressBar* bar = progress.bar == protocol::ProgressBar::Blocks ? blocks_ : groups_;
    if (progress.reset) {
        bar->setRange(0, std::max(progress.range, 1));
        bar->setValue(0);
    } else {
        bar->setValue(std::clamp(progress.position, bar->minimum(), bar->maximum()));
    }
    updateTexts();
}

void CWaitDlg::reset() {
    for (QProgressBar* bar : {blocks_, groups_}) {
        bar->setRange(0, 1);
        bar->setValue(0);
    }
    cancel_->setEnabled(true);
    cancel_->setText(QStringLiteral("Cancel"));
    updateTexts();
}

void CWaitDlg::reject() {
    if (!cancel_->isEnabled()) {
        return;  // already asked
    }
    cancel_->setEnabled(false);
    cancel_->setText(QStringLiteral("Cancelling..."));
    emit cancelRequested();
}

void CWaitDlg::updateTexts() {
    blocks_text_->setText(QStringLiteral("Blocks of this group: %1 of %2")
                              .arg(blocks_->value())
                              .arg(blocks_->maximum()));
    groups_text_->setText(QStringLiteral("Groups downloaded: %1 of %2")
                              .arg(groups_->value())
                              .arg(groups_->maximum()));
}

}  // namespace md::logger_ui
