// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_windows.h"
#include "core/protocol/meter_events.h"
#include "core/recordings/journal_store.h"
#include "core/recordings/meter_recorder.h"
#include "scripted_dialogs.h"

namespace md::test {

// The main frame's flags as plain values. A request is taken at once and
// announced to `announce`, as the link thread's answer would be.
struct Flags : recordings::LinkFlags {
    bool receiving_ = true;
    bool recording_ = false;
    std::function<void(bool)> announce;
    bool receiving() const override { return receiving_; }
    bool recording() const override { return recording_; }
    void requestRecording(bool on) override {
        recording_ = on;
        if (announce)
            announce(on);
    }
};

// A meter's recorder as its station holds it: journals in a folder, their
// notices handed to `on_notice`.
struct StationRecorder {
    StationRecorder(Flags& flags, const QString& journal_directory,
                    recordings::JournalKeeper::NoticeHandler on_notice);
    recordings::DirectoryJournalStore store;
    recordings::MeterRecorder recorder;
};

// A recordings area with its controller, journals in a temporary folder.
class WindowsTest : public ::testing::Test {
  protected:
    WindowsTest();
    // The windows afresh, over a new recorder journaling in `journal_directory`.
    void makeWindows(const QString& journal_directory);

    QString tempPath(const QString& name) const { return temp_.filePath(name); }
    QString journalDir() const { return temp_.filePath(QStringLiteral("journals")); }

    // A decoded frame as the link hands it over: live readings are recorded
    // while `recording` is set.
    void Live(const std::string& function, float value, int decimals = 0);
    void Saved(int kind, const protocol::Reading& reading);

    int windowCount() const { return area_.subWindowList().size(); }
    recordings_ui::CMyZeripView& activeView() const;
    const recordings::Recording& active() const;

    QTemporaryDir temp_;
    Flags flags_;
    QMdiArea area_;
    std::unique_ptr<StationRecorder> recorder_;  // outlives the windows
    std::unique_ptr<recordings_ui::RecordingWindows> windows_;
    ScriptedDialogs* dialogs_ = nullptr;
    int seconds_ = 0;
};

}  // namespace md::test
