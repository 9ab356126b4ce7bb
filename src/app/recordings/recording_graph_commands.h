// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace md::recordings_ui {

class RecordingWindows;

// The graph tool bar and Graph Setting > Setting, for the graph of the active
// recording window. Without an active window nothing happens.
class RecordingGraphCommands : public QObject {
    Q_OBJECT
  public:
    explicit RecordingGraphCommands(RecordingWindows& windows, QObject* parent = nullptr);

    // The tool of the active window's graph; 0 when there is none.
    int activeToolMode() const;

  public slots:
    void selectTool(int tool_mode);
    // "All": the graph's full range.
    void showAll();
    // The dialog, then what OK applies: colours, point marks and Y scale of
    // that window alone. True when OK applied them.
    bool graphSettings();

  private:
    RecordingWindows& windows_;
};

}  // namespace md::recordings_ui
