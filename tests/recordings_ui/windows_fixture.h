#pragma once

#include <QMdiArea>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/graph/graph_settings.h"
#include "app/recordings/my_zerip_view.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_windows.h"
#include "core/protocol/meter_events.h"

namespace md::test {

// The main frame's flags as plain values.
struct Flags : recordings::LinkFlags {
    bool receiving_ = true;
    bool recording_ = false;
    bool receiving() const override { return receiving_; }
    bool recording() const override { return recording_; }
    void setRecording(bool on) override { recording_ = on; }
};

// Answers the dialogs as a test sets them and remembers what was asked.
struct ScriptedDialogs : recordings_ui::RecordingDialogs {
    QString open_path;
    QString save_path;
    ExportTarget export_target;
    bool recover = true;
    CloseAnswer close_answer = CloseAnswer::Discard;

    QString suggested_save;
    QString suggested_export;
    QStringList errors;
    QStringList offered;
    QList<QStringList> asked_before_closing;

    QString openRecordingPath() override { return open_path; }
    QString saveRecordingPath(const QString& suggested) override {
        suggested_save = suggested;
        return save_path;
    }
    ExportTarget exportPath(const QString& suggested) override {
        suggested_export = suggested;
        return export_target;
    }
    void showError(const QString& text) override { errors << text; }
    QStringList tips;
    void showTip(const QString& text) override { tips << text; }
    bool offerRecovery(const QStringList& titles) override {
        offered = titles;
        return recover;
    }
    CloseAnswer askBeforeClosing(const QStringList& titles) override {
        asked_before_closing << titles;
        return close_answer;
    }
    // Prints to this PDF file, as the preview's Print button would; empty
    // is the user cancelling.
    QString print_pdf;
    int print_asked = 0;
    // The settings OK gives; nothing is the user cancelling.
    std::optional<graph::GraphSettings> graph_settings;
    int graph_settings_asked = 0;
    bool editGraphSettings(graph::GraphSettings& settings, const recordings::CMyZeripDoc&,
                           const graph::AxisSet&) override {
        ++graph_settings_asked;
        if (!graph_settings) {
            return false;
        }
        settings = *graph_settings;
        return true;
    }
    bool printPages(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override {
        ++print_asked;
        if (print_pdf.isEmpty()) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(print_pdf);
        paint(printer);
        return true;
    }
};

// A recordings area with its controller, journals in a temporary folder.
class WindowsTest : public ::testing::Test {
  protected:
    WindowsTest();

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
    std::unique_ptr<recordings_ui::RecordingWindows> windows_;
    ScriptedDialogs* dialogs_ = nullptr;
    int seconds_ = 0;
};

}  // namespace md::test
