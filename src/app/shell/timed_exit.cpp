// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/timed_exit.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace md::shell {

bool SaveWindowPicture(QWidget& window, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return window.grab().save(path);
}

TimedExit::TimedExit(QWidget& window, QString screenshot_file, int delay_ms)
    : QObject(&window), window_(window), screenshot_file_(std::move(screenshot_file)) {
    QTimer::singleShot(delay_ms, this, &TimedExit::finish);
}

void TimedExit::finish() {
    if (!screenshot_file_.isEmpty()) {
        if (SaveWindowPicture(window_, screenshot_file_)) {
            std::printf("screenshot saved to %s\n", qPrintable(screenshot_file_));
        } else {
            std::fprintf(stderr, "cannot write the screenshot %s\n", qPrintable(screenshot_file_));
        }
        std::fflush(stdout);
    }
    window_.close();
}

}  // namespace md::shell
