// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "core/recordings/text_export.h"

class QPrinter;

namespace md::graph {
struct GraphSettings;
}  // namespace md::graph

namespace md::paint {
struct AxisSet;
}  // namespace md::paint

namespace md::recordings {
class CMyZeripDoc;
}  // namespace md::recordings
class QWidget;

namespace md::recordings_ui {

// The questions the recording commands ask the user. The program uses the
// platform's file dialogs and message boxes; tests answer them directly.
class RecordingDialogs {
  public:
    virtual ~RecordingDialogs() = default;

    // A ".mLog" file to open; empty when cancelled.
    virtual QString openRecordingPath() = 0;
    // Where to save a recording, `suggested` being its title; empty when cancelled.
    virtual QString saveRecordingPath(const QString& suggested) = 0;

    struct ExportTarget {
        QString path;  // empty when cancelled
        recordings::ExportFormat format = recordings::ExportFormat::Xls;
    };
    virtual ExportTarget exportPath(const QString& suggested) = 0;
    // A folder to write several recordings into (`title` names the command),
    // starting at `start`; empty when cancelled.
    virtual QString folderPath(const QString& title, const QString& start) = 0;
    // A file named `name` exists already. With `others_follow`, more files
    // of the same command exist too, and the answer may cover them all.
    enum class ReplaceAnswer { Replace, Skip, ReplaceAll, SkipAll, Cancel };
    virtual ReplaceAnswer askReplace(const QString& name, bool others_follow) = 0;

    virtual void showError(const QString& text) = 0;
    // A notice with an OK button ("Tip").
    virtual void showTip(const QString& text) = 0;
    // Offers the recordings of unfinished journals; true to reopen them.
    virtual bool offerRecovery(const QStringList& titles) = 0;

    // Recordings with points never saved are about to close: Save (All),
    // Discard (All) or Cancel. One title asks about that recording alone.
    enum class CloseAnswer { Save, Discard, Cancel };
    virtual CloseAnswer askBeforeClosing(const QStringList& titles) = 0;

    // Shows the pages that `paint` draws on `printer` and prints them where
    // the user chooses (a printer or a PDF file). False when cancelled:
    // nothing is printed then.
    virtual bool printPages(QPrinter& printer, const std::function<void(QPrinter&)>& paint) = 0;

    // "Settings" of a recording window's graph, starting from `settings`,
    // its preview drawing `doc` with the Y range of `axes`. True on OK, with
    // `settings` changed; false when cancelled.
    virtual bool editGraphSettings(graph::GraphSettings& settings,
                                   const recordings::CMyZeripDoc& doc,
                                   const paint::AxisSet& axes) = 0;

    // "FFT Analysis" of the points `first` < `last` of `doc`, modal; a saved
    // spectrum goes to `folder` unless the user chooses another.
    virtual void analyseSpectrum(const recordings::CMyZeripDoc& doc, int first, int last,
                                 const QString& folder) = 0;
};

// Where an export goes and in which format: the extension the user typed,
// when it is one of ours, decides; the chosen filter only when there is none.
RecordingDialogs::ExportTarget ExportTargetFor(const QString& path,
                                               recordings::ExportFormat filter_format);

// File dialogs and message boxes over `parent`.
class FileDialogs : public RecordingDialogs {
  public:
    static const QString kRecordingFilter;  // "Data Files(*.mLog)"
    static const QString kExportFilter;     // "Data File(*.xls)"
    static const QString kWorkbookFilter;   // a real workbook, numbers as numbers
    static const QString kCsvFilter;

    explicit FileDialogs(QWidget* parent) : parent_(parent) {}

    QString openRecordingPath() override;
    QString saveRecordingPath(const QString& suggested) override;
    ExportTarget exportPath(const QString& suggested) override;
    QString folderPath(const QString& title, const QString& start) override;
    ReplaceAnswer askReplace(const QString& name, bool others_follow) override;
    void showError(const QString& text) override;
    void showTip(const QString& text) override;
    bool offerRecovery(const QStringList& titles) override;
    CloseAnswer askBeforeClosing(const QStringList& titles) override;
    bool printPages(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    bool editGraphSettings(graph::GraphSettings& settings, const recordings::CMyZeripDoc& doc,
                           const paint::AxisSet& axes) override;
    void analyseSpectrum(const recordings::CMyZeripDoc& doc, int first, int last,
                         const QString& folder) override;

  private:
    QWidget* parent_;
};

}  // namespace md::recordings_ui
