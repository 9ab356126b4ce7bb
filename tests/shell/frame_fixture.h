#pragma once

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "main_frame.h"
#include "recording_host.h"
#include "sim/simulator_options.h"

namespace md::test {

// Records what the main frame asks of the recording windows.
class FakeRecordingHost : public RecordingHost {
  public:
    bool openLiveRecording() override {
        ++opened;
        live = true;
        return true;
    }
    bool stopLiveRecordings() override {
        const bool had = live;
        live = false;
        return had;
    }
    void onReading(const ReadingEvent&) override { ++readings; }
    void openRecording(const QString& path) override { opened_paths << path; }
    bool prepareToQuit() override {
        ++quit_asked;
        return quit_allowed;
    }

    int opened = 0;
    int readings = 0;
    int quit_asked = 0;
    bool quit_allowed = true;
    bool live = false;
    QStringList opened_paths;
};

// A main frame with its settings in a temporary folder. With `demo` the link
// uses the in-process simulated meter, set up with `simulator`.
class FrameFixture : public ::testing::Test {
  protected:
    void makeFrame(bool demo, const sim::SimulatorOptions& simulator = {});
    QString settingsFile() const { return dir_.filePath(QStringLiteral("MultipleSetInfo.ini")); }

    QTemporaryDir dir_;
    std::unique_ptr<QSettings> app_settings_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace md::test
