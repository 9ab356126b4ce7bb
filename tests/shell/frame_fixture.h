#pragma once

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "app/graph/graph_settings.h"
#include "app/recordings/recording_dialogs.h"
#include "app/shell/main_frame.h"
#include "sim/simulator_options.h"

namespace md::test {

// Answers the recording windows' questions without showing a dialog: closing
// with points never saved gets `close_answer`, every other question "cancel".
class AnsweringDialogs : public recordings_ui::RecordingDialogs {
  public:
    QString openRecordingPath() override { return {}; }
    QString saveRecordingPath(const QString&) override { return {}; }
    ExportTarget exportPath(const QString&) override { return {}; }
    void showError(const QString& text) override { errors << text; }
    void showTip(const QString& text) override { tips << text; }
    bool offerRecovery(const QStringList&) override { return false; }
    CloseAnswer askBeforeClosing(const QStringList&) override {
        ++close_asked;
        return close_answer;
    }
    bool printPages(QPrinter&, const std::function<void(QPrinter&)>&) override { return false; }
    bool editGraphSettings(graph::GraphSettings&, const recordings::CMyZeripDoc&,
                           const graph::AxisSet&) override {
        return false;
    }

    CloseAnswer close_answer = CloseAnswer::Cancel;
    int close_asked = 0;
    QStringList errors;
    QStringList tips;
};

// A main frame with its settings in a temporary folder. With `demo` the link
// uses the in-process simulated meter, set up with `simulator`.
class FrameFixture : public ::testing::Test {
  protected:
    void makeFrame(bool demo, const sim::SimulatorOptions& simulator = {});
    QString settingsFile() const { return dir_.filePath(QStringLiteral("MultipleSetInfo.ini")); }

    QTemporaryDir dir_;
    std::unique_ptr<QSettings> app_settings_;
    std::unique_ptr<shell::CMainFrame> frame_;
};

}  // namespace md::test
