// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace md::shell {

// --report-first-paint: prints "painted" on standard output once the first
// window has been painted, so that a benchmark can time the start from the
// outside (process start to pixels, loading the libraries included).
class FirstPaintReport : public QObject {
    Q_OBJECT
  public:
    explicit FirstPaintReport(QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace md::shell
