// SPDX-License-Identifier: GPL-3.0-or-later
// The file side of the recording windows: Save, Save As, Open, Export To
// Excel, saving before closing, and the recovery of journals left by a crash.
#include <QCollator>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>

#include <algorithm>
#include <fstream>

#include "app/recordings/child_frame.h"
#include "app/recordings/recording_dialogs.h"
#include "app/recordings/recording_windows.h"
#include "core/recordings/export_file.h"
#include "core/recordings/file_io.h"
#include "core/recordings/journal.h"
#include "core/recordings/mlog_archive.h"

namespace md::recordings_ui {
namespace {

constexpr auto kRecordingSuffix = ".mLog";

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The wait cursor for as long as a file is written.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// "year-month-day hour-minute.xls" of the moment, without leading zeros.
QString ExportFileName(const QDateTime& now) {
    return QStringLiteral("%1-%2-%3 %4-%5.xls")
        .arg(now.date().year())
        .arg(now.date().month())
        .arg(now.date().day())
        .arg(now.time().hour())
        .arg(now.time().minute());
}

}  // namespace

bool RecordingWindows::save() {
    recordings::Recording* recording = activeRecording();
    return recording != nullptr && saveRecording(*recording);
}

bool RecordingWindows::saveAs() {
    recordings::Recording* recording = activeRecording();
    return recording != nullptr && saveRecordingAs(*recording);
}

bool RecordingWindows::saveRecording(recordings::Recording& recording) {
    const QString path = paths_.value(recording.id);
    const QFileInfo file(path);
    // No file yet, or one marked read-only (even where the user could
    // override the mark): Save As asks for a new name.
    const bool read_only = file.exists() && !(file.permissions() & QFile::WriteOwner);
    if (path.isEmpty() || read_only) {
        return saveRecordingAs(recording);
    }
    return writeRecording(recording, path);
}

bool RecordingWindows::saveRecordingAs(recordings::Recording& recording) {
    QString suggested = QString::fromStdString(recording.title);
    if (!suggested.endsWith(QLatin1String(kRecordingSuffix), Qt::CaseInsensitive)) {
        suggested += QLatin1String(kRecordingSuffix);
    }
    QString path = dialogs_->saveRecordingPath(suggested);
    if (path.isEmpty()) {
        return false;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1String(kRecordingSuffix);
    }
    return writeRecording(recording, path);
}

bool RecordingWindows::writeRecording(recordings::Recording& recording, const QString& path) {
    try {
        recordings::SaveMlogFile(recording.doc, NativePath(path));
    } catch (const std::exception& error) {
        dialogs_->showError(QString::fromStdString(error.what()));
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    paths_.insert(recording.id, absolute);
    set_.setTitle(recording.id, QFileInfo(path).fileName().toStdString());
    set_.markSaved(recording.id);
    journals_.recordingSaved(recording);
    emit fileUsed(absolute);
    return true;
}

void RecordingWindows::open() {
    const QString path = dialogs_->openRecordingPath();
    if (path.isEmpty()) {
        return;
    }
    if (path.endsWith(QStringLiteral(".osc"), Qt::CaseInsensitive)) {
        emit captureFileChosen(path);
        return;
    }
    openPath(path);
}

bool RecordingWindows::openPath(const QString& path) {
    const QString error = showPath(path);
    if (!error.isEmpty()) {
        dialogs_->showError(error);
    }
    return error.isEmpty();
}

QString RecordingWindows::showPath(const QString& path) {
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    for (auto it = paths_.cbegin(); it != paths_.cend(); ++it) {
        if (!canonical.isEmpty() && QFileInfo(it.value()).canonicalFilePath() == canonical) {
            area_->setActiveSubWindow(frameOf(it.key()));
            return {};
        }
    }
    recordings::CMyZeripDoc doc;
    try {
        doc = recordings::LoadMlogFile(NativePath(path));
    } catch (const std::exception& error) {
        return QStringLiteral("\"%1\" cannot be opened:\n%2")
            .arg(file.fileName(), QString::fromStdString(error.what()));
    }
    const recordings::Recording& recording =
        set_.openDocument(std::move(doc), file.fileName().toStdString());
    paths_.insert(recording.id, file.absoluteFilePath());
    emit fileUsed(file.absoluteFilePath());
    settle();
    return {};
}

bool RecordingWindows::exportActive() {
    const recordings::Recording* recording = activeRecording();
    if (recording == nullptr || recording->doc.list0().empty()) {
        return false;
    }
    const RecordingDialogs::ExportTarget target =
        dialogs_->exportPath(ExportFileName(QDateTime::currentDateTime()));
    if (target.path.isEmpty()) {
        return false;
    }
    try {
        const WaitCursor wait;
        recordings::WriteExportFile(recording->doc, target.format, NativePath(target.path));
    } catch (const std::exception& error) {
        dialogs_->showError(QString::fromStdString(error.what()));
        return false;
    }
    emit exported(target.path);
    return true;
}

bool RecordingWindows::confirmClose(recordings::RecordingId id) {
    recordings::Recording* recording = set_.find(id);
    // While quitting the user has answered already; a window that the model
    // closes has no say.
    if (quitting_ || !ask_before_closing_ || recording == nullptr || !recording->unsaved ||
        !frames_.contains(id)) {
        return true;
    }
    area_->setActiveSubWindow(frameOf(id));
    switch (dialogs_->askBeforeClosing({QString::fromStdString(recording->title)})) {
        case RecordingDialogs::CloseAnswer::Save:
            return saveRecording(*recording);
        case RecordingDialogs::CloseAnswer::Discard:
            return true;
        case RecordingDialogs::CloseAnswer::Cancel:
            break;
    }
    return false;
}

bool RecordingWindows::prepareToQuit() {
    if (!ask_before_closing_) {
        journals_.keepAll();
        quitting_ = true;
        return true;
    }
    std::vector<recordings::RecordingId> unsaved;
    QStringList titles;
    for (const recordings::Recording* recording : set_.unsavedRecordings()) {
        unsaved.push_back(recording->id);
        titles << QString::fromStdString(recording->title);
    }
    if (!unsaved.empty()) {
        switch (dialogs_->askBeforeClosing(titles)) {
            case RecordingDialogs::CloseAnswer::Save:
                for (recordings::RecordingId id : unsaved) {
                    area_->setActiveSubWindow(frameOf(id));
                    if (recordings::Recording* recording = set_.find(id);
                        !saveRecording(*recording)) {
                        return false;
                    }
                }
                break;
            case RecordingDialogs::CloseAnswer::Discard:
                break;
            case RecordingDialogs::CloseAnswer::Cancel:
                return false;
        }
    }
    quitting_ = true;
    return true;
}

int RecordingWindows::recoverJournals() {
    struct Found {
        std::filesystem::path file;
        recordings::RecoveredJournal journal;
    };
    std::vector<Found> found;
    for (const std::filesystem::path& file : recordings::UnfinishedJournals(journal_directory_)) {
        std::ifstream in(file, std::ios::binary);
        try {
            recordings::RecoveredJournal journal = recordings::ReadJournal(in);
            if (journal.points == 0) {
                std::filesystem::remove(file);  // nothing was recorded
            } else {
                found.push_back(Found{file, std::move(journal)});
            }
        } catch (const recordings::JournalError&) {
            continue;  // not a journal this program can read: left where it is
        }
    }
    if (found.empty()) {
        return 0;
    }
    // "New File2" before "New File10", as the user numbered them.
    QCollator natural;
    natural.setNumericMode(true);
    std::sort(found.begin(), found.end(), [&natural](const Found& a, const Found& b) {
        const int order = natural.compare(QString::fromStdString(a.journal.title),
                                          QString::fromStdString(b.journal.title));
        return order != 0 ? order < 0 : a.file < b.file;
    });
    QStringList titles;
    for (const Found& f : found) {
        titles << QStringLiteral("%1 (%2 points)")
                      .arg(QString::fromStdString(f.journal.title))
                      .arg(f.journal.doc.list0().size());
    }
    const bool reopen = dialogs_->offerRecovery(titles);
    for (Found& f : found) {
        if (reopen) {
            recordings::Recording& recording =
                set_.openDocument(std::move(f.journal.doc), f.journal.title + " (recovered)");
            recording.unsaved = true;
            // The reopened recording is protected by a journal of its own
            // until it is saved or closed.
            for (int list = 0; list < 2; ++list) {
                for (const recordings::CObData& point : recording.doc.point_lists[list]) {
                    journals_.onPointRecorded(recording, list, point);
                }
            }
        }
        std::error_code ignored;
        std::filesystem::remove(f.file, ignored);
    }
    settle();
    return reopen ? static_cast<int>(found.size()) : 0;
}

}  // namespace md::recordings_ui
