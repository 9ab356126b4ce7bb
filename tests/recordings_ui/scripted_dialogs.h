// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPrinter>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

#include "app/graph/graph_settings.h"
#include "app/recordings/recording_dialogs.h"

namespace md::test {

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
    QList<std::pair<int, int>> spectra_asked;  // the FFT analyses opened
    QString spectrum_folder;

    QString openRecordingPath() override { return open_path; }
    QString saveRecordingPath(const QString& suggested) override {
        suggested_save = suggested;
        return save_path;
    }
    ExportTarget exportPath(const QString& suggested) override {
        suggested_export = suggested;
        return export_target;
    }
    QString chosen_folder;  // empty is the user cancelling
    QString folder_title;
    // The answers to "already exists", in turn; Replace once they run out.
    QList<ReplaceAnswer> replace_answers;
    QStringList replace_asked;
    QString folderPath(const QString& title, const QString&) override {
        folder_title = title;
        return chosen_folder;
    }
    ReplaceAnswer askReplace(const QString& name, bool) override {
        replace_asked << name;
        return replace_answers.isEmpty() ? ReplaceAnswer::Replace : replace_answers.takeFirst();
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
    void analyseSpectrum(const recordings::CMyZeripDoc&, int first, int last,
                         const QString& folder) override {
        spectra_asked << std::make_pair(first, last);
        spectrum_folder = folder;
    }
    bool editGraphSettings(graph::GraphSettings& settings, const recordings::CMyZeripDoc&,
                           const paint::AxisSet&) override {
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

}  // namespace md::test
