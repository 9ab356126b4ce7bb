// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace md::recordings_ui {

class RecordingWindows;

// Print > Graph (one page) and Print > Data (the point table) of the active
// recording window, through the print preview and the print dialog.
class RecordingPrintCommands : public QObject {
    Q_OBJECT
  public:
    explicit RecordingPrintCommands(RecordingWindows& windows, QObject* parent = nullptr);

  public slots:
    // Previewed first; nothing without points. True when the pages were printed.
    bool printGraph();
    bool printData();

  private:
    RecordingWindows& windows_;
};

}  // namespace md::recordings_ui
