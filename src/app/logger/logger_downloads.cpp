// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/logger/logger_downloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <optional>
#include <stdexcept>

#include "app/logger/logger_list.h"
#include "app/logger/wait_dlg.h"
#include "app/recordings/recording_dialogs.h"
#include "core/logger/group_files.h"
#include "io/file_folders.h"

namespace md::logger_ui {
namespace {

// What Save All Groups did, for the status bar.
QString SaveAllText(int saved, int skipped, const QString& folder) {
    // The folder is filled in last, so a percent sign followed by a digit in its name stays as it
    // is. With 3 saved and 1 skipped in /data the result is "Saved 3 group(s) in /data; 1 skipped
    // (already there)."
    QString text = QStringLiteral("Saved %1 group(s) in %2").arg(saved).arg(folder);
    if (skipped > 0) {
        text += QStringLiteral("; %1 skipped (already there)").arg(skipped);
    }
    return text + QLatin1Char('.');
}

QString GroupsText(const std::vector<logger::LoggerListData>& entries) {
    QStringList names;
    for (const logger::LoggerListData& entry : entries) {
        names << GroupText(entry);
    }
    return names.join(QStringLiteral(", "));
}

// encodeName gives the bytes the system uses for file names, because SaveGroupFile() takes its
// path as a std::string.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

// Both texts go into a single arg() call, which fills them in one pass. Chained calls would treat
// a "%3" inside the function name as a place to fill.
QString GroupText(const logger::LoggerListData& entry) {
    return QStringLiteral("%1 (%2, %3)")
        .arg(entry.record_address)
        .arg(QString::fromStdString(entry.function_name),
             QString::fromStdString(entry.record_time));
}

LoggerDownloads::LoggerDownloads(CLoggerList& list, QWidget* window,
                                 std::function<recordings_ui::RecordingDialogs&()> dialogs,
                                 QObject* parent)
    : QObject(parent), list_(list), window_(window), dialogs_(std::move(dialogs)) {
    // The whole of records_ is handed over with the address; the receiver picks the records of
    // that group by their `index`.
    connect(&list_, &CLoggerList::groupChosen, this,
            [this](int address) { emit loadPoints(records_, address); });
    connect(&list_, &CLoggerList::saveGroupChosen, this, &LoggerDownloads::saveGroup);
    connect(&list_, &CLoggerList::saveAllChosen, this, &LoggerDownloads::saveAllGroups);
}

LoggerDownloads::~LoggerDownloads() = default;

// There is no catch-all handler, so an event type added to the variant does not compile until it
// gets a line here, even an empty one.
void LoggerDownloads::onEvent(const events::EngineEvent& event) {
    std::visit(events::Overloaded{
                   [this](const events::LoggerStartedEvent&) { start(); },
                   [this](const logger::LoggerDirectoryEvent& e) { onDirectory(e); },
                   [this](const protocol::LoggerProgress& p) { onProgress(p); },
                   [this](const logger::LoggerGroupEvent& e) { onGroup(e); },
                   [this](const events::LoggerDoneEvent&) { onDone(); },
                   [this](const logger::LoggerStoppedEvent& e) { onStopped(e); },
                   [this](const logger::LoggerTransferEvent& e) {
                       // A group the meter sent by itself.
                       closeWaitDialog();
                       // These points come straight from the event: records_, fetched_ and the
                       // list stay as they are, so such a group is not among those that can be
                       // saved.
                       emit loadPoints(e.points, 0);
                   },
                   // The frame shows the meter's messages and handles the rest.
                   [](const protocol::ReadingEvent&) {},
                   [](const events::MessageEvent&) {},
                   [](const events::ScopeModeEvent&) {},
                   [](const events::WaveformBlockEvent&) {},
                   [](const events::MeterCommandEvent&) {},
                   [](const protocol::RecordingStateEvent&) {},
               },
               event);
}

// The rows and records that arrived before the loss stay and can still be saved. No finished() or
// message is emitted here.
void LoggerDownloads::onLinkLost() {
    closeWaitDialog();
    end();
}

// A new download empties the list and the records first.
void LoggerDownloads::start() {
    running_ = true;
    // Lets Escape send one cancel request again in this download, before the progress window
    // shows.
    cancel_asked_ = false;
    list_.clearRows();
    directory_.clear();
    fetched_.clear();
    records_.clear();
    emit runningChanged(true);
    emit status(QStringLiteral("Downloading the meter's logger..."));
}

void LoggerDownloads::onDirectory(const logger::LoggerDirectoryEvent& event) {
    directory_ = event.entries;
    // With an empty directory the download ends here. A later done or stopped event may call end()
    // again without a second runningChanged(false).
    if (directory_.empty()) {
        end();
        emit message(QStringLiteral("The meter's logger holds no recorded groups: there is "
                                    "nothing to download."),
                     QString());
    }
}

void LoggerDownloads::onProgress(const protocol::LoggerProgress& progress) {
    // Only a step with `reset` opens the window; other steps update it if it exists. Opening comes
    // before apply(), because showWaitDialog() resets a window it opens and would wipe the step
    // just applied.
    if (progress.reset) {
        showWaitDialog();
    }
    if (wait_dialog_ != nullptr) {
        wait_dialog_->apply(progress);
    }
}

void LoggerDownloads::onGroup(const logger::LoggerGroupEvent& event) {
    list_.appendRow(event.row);
    records_.insert(records_.end(), event.points.begin(), event.points.end());
    // The event carries only the address, while saving needs the directory entry, so that is
    // looked up here. The loop stops at the first match, so one event adds at most one entry to
    // fetched_.
    for (const logger::LoggerListData& entry : directory_) {
        if (entry.record_address == event.record_address) {
            fetched_.push_back(entry);
            break;
        }
    }
}

void LoggerDownloads::onDone() {
    closeWaitDialog();
    end();
    emit finished();
    emit status(QStringLiteral("Logger download finished: %1 group(s), %2 reading(s).")
                    .arg(fetched_.size())
                    .arg(records_.size()));
}

// A cancelled download gets only a status line, since the user asked for it. Any other stop also
// emits finished() and a message box with the cause, the groups missing and what was kept.
void LoggerDownloads::onStopped(const logger::LoggerStoppedEvent& event) {
    closeWaitDialog();
    end();
    const QString downloaded =
        QStringLiteral("%1 of %2 group(s) downloaded").arg(fetched_.size()).arg(directory_.size());
    if (event.reason == logger::LoggerStop::Cancelled) {
        emit status(QStringLiteral("Logger download cancelled: %1.").arg(downloaded));
        return;
    }
    QString text = QStringLiteral("The logger download stopped: ");
    // A missing directory is tested first, as without it no group can be named. The second case
    // checks that not_fetched is not empty before front() names the group whose request went
    // unanswered.
    if (!event.directory_received) {
        text += QStringLiteral("the meter did not send its group directory.");
    } else if (event.reason == logger::LoggerStop::NoAnswer && !event.not_fetched.empty()) {
        text += QStringLiteral("the meter did not answer the request for group %1.")
                    .arg(event.not_fetched.front().record_address);
    } else {
        text += QStringLiteral("the meter sent no logger data for 20 seconds.");
    }
    if (!event.not_fetched.empty()) {
        text += QStringLiteral("\n\nGroups not downloaded: %1.").arg(GroupsText(event.not_fetched));
    }
    // With 3 of 5 groups fetched this reads "The 3 of 5 group(s) downloaded stay in the Logger
    // List." With none fetched the sentence is left out.
    if (!fetched_.empty()) {
        text += QStringLiteral("\n\nThe %1 stay in the Logger List.").arg(downloaded);
    }
    emit finished();
    emit status(QStringLiteral("Logger download stopped: %1.").arg(downloaded));
    emit message(text, QString());
}

// Called on every way a download can end. The guard makes runningChanged(false) go out once per
// download, and not at all when none was running.
void LoggerDownloads::end() {
    if (running_) {
        running_ = false;
        emit runningChanged(false);
    }
}

// Opens with its top-left corner at the middle of the main window, unless it
// is open already. Cancel belongs to a download, not to a group the meter
// sends by itself.
void LoggerDownloads::showWaitDialog() {
    // The window is made once and reused by later downloads. Connecting only at creation keeps one
    // cancel from being passed on several times.
    if (wait_dialog_ == nullptr) {
        wait_dialog_ = new CWaitDlg(window_);
        connect(wait_dialog_, &CWaitDlg::cancelRequested, this, &LoggerDownloads::cancelRequested);
    }
    // Set before the check for an open window, so that a window already showing also gets or loses
    // its Cancel button.
    wait_dialog_->cancelButton()->setVisible(running_);
    if (wait_dialog_->isVisible()) {
        return;
    }
    // Only a window that was hidden is reset and moved; one already open keeps its progress and
    // the place the user gave it.
    wait_dialog_->reset();
    wait_dialog_->adjustSize();
    // move() takes screen coordinates for a window of its own, hence mapToGlobal(). In an 800 by
    // 600 main window the point is (400, 300), counted from its top-left corner.
    wait_dialog_->move(window_->mapToGlobal(QPoint(window_->width() / 2, window_->height() / 2)));
    wait_dialog_->show();
}

// The main window gets the keyboard back, so that its active recording window
// (and the graph tools that follow it) is active again.
void LoggerDownloads::closeWaitDialog() {
    if (wait_dialog_ == nullptr || !wait_dialog_->isVisible()) {
        return;
    }
    // Asked before hide(), since a hidden window is no longer the active one. If the user was
    // working in another window, the main window is not brought forward.
    const bool had_focus = wait_dialog_->isActiveWindow();
    wait_dialog_->hide();
    if (had_focus) {
        window_->activateWindow();
    }
}

// This only asks for the cancel. running_ stays true until an event or a lost link leads to end().
void LoggerDownloads::requestCancel() {
    if (!running_) {
        return;
    }
    if (wait_dialog_ != nullptr && wait_dialog_->isVisible()) {
        wait_dialog_->reject();  // asks once, as its Cancel button does
    } else if (!cancel_asked_) {
        cancel_asked_ = true;  // before the directory: no progress window yet
        emit cancelRequested();
    }
}

// Null means that the group has not arrived in this download or that its address was not in the
// directory; saveGroup() then does nothing.
const logger::LoggerListData* LoggerDownloads::fetchedEntry(int record_address) const {
    for (const logger::LoggerListData& entry : fetched_) {
        if (entry.record_address == record_address) {
            return &entry;
        }
    }
    return nullptr;
}

void LoggerDownloads::saveGroup(int record_address) {
    const logger::LoggerListData* entry = fetchedEntry(record_address);
    if (entry == nullptr) {
        return;
    }
    const QString folder = io::FileFolders::folder(io::FileKind::LoggerGroups);
    const QString suggested = QDir(folder.isEmpty() ? QDir::homePath() : folder)
                                  .filePath(QString::fromStdString(logger::GroupFileName(*entry)));
    const QString path = dialogs_().saveRecordingPath(suggested);
    // An empty path means that no file was chosen. After a failed write the user has already seen
    // the error, so in both cases the remembered folder stays unchanged.
    if (path.isEmpty() || !writeGroup(*entry, path)) {
        return;
    }
    io::FileFolders::remember(io::FileKind::LoggerGroups, path);
    emit status(QStringLiteral("Saved group %1 to %2").arg(record_address).arg(path));
}

void LoggerDownloads::saveAllGroups() {
    using Answer = recordings_ui::RecordingDialogs::ReplaceAnswer;
    if (fetched_.empty()) {
        return;
    }
    const QString last = io::FileFolders::folder(io::FileKind::LoggerGroups);
    const QString folder = dialogs_().folderPath(QStringLiteral("Save All Groups"),
                                                 last.isEmpty() ? QDir::homePath() : last);
    if (folder.isEmpty()) {
        return;
    }
    // Shared by the counting pass and the saving pass, so both look at the same file names.
    const auto path_of = [&folder](const logger::LoggerListData& entry) {
        return QDir(folder).filePath(QString::fromStdString(logger::GroupFileName(entry)));
    };
    // Counted beforehand so that each question can tell whether more will follow. With two
    // existing files, the first question passes true (1 left) and the second false (0 left).
    int existing_left = 0;
    for (const logger::LoggerListData& entry : fetched_) {
        existing_left += QFileInfo::exists(path_of(entry)) ? 1 : 0;
    }
    // Each file that exists already is asked about on its own (or by the
    // answer given for all): "No" skips that one, the others are saved.
    std::optional<bool> replace_all;
    int saved = 0;
    int skipped = 0;
    for (const logger::LoggerListData& entry : fetched_) {
        const QString path = path_of(entry);
        if (QFileInfo::exists(path)) {
            --existing_left;
            bool replace = replace_all.value_or(false);
            // Tests whether an answer for all was given, not what it was: after SkipAll the
            // optional holds false, no question is asked and `replace` is false.
            if (!replace_all) {
                switch (dialogs_().askReplace(QFileInfo(path).fileName(), existing_left > 0)) {
                    case Answer::Replace:
                        replace = true;
                        break;
                    case Answer::Skip:
                        break;
                    case Answer::ReplaceAll:
                        // Sets the standing answer for later files and the answer for this one.
                        replace_all = replace = true;
                        break;
                    case Answer::SkipAll:
                        // `replace` is still false from above, so this file is skipped as well.
                        replace_all = false;
                        break;
                    case Answer::Cancel:
                        // Files written so far stay on disk, and the counts tell how many. The
                        // folder is not remembered.
                        emit status(SaveAllText(saved, skipped, folder) +
                                    QStringLiteral(" The others were not saved."));
                        return;
                }
            }
            if (!replace) {
                ++skipped;
                continue;
            }
        }
        // One failed write ends the whole run. writeGroup() has shown the error, so only the
        // counts so far are reported.
        if (!writeGroup(entry, path)) {
            emit status(SaveAllText(saved, skipped, folder));
            return;
        }
        ++saved;
    }
    // Reached once every group was saved or skipped, even if all were skipped.
    io::FileFolders::remember(io::FileKind::LoggerGroups, folder);
    emit status(SaveAllText(saved, skipped, folder));
}

bool LoggerDownloads::writeGroup(const logger::LoggerListData& entry, const QString& path) {
    try {
        // Gets all downloaded records along with the entry. Failure is reported by exception,
        // which is turned into a box and a false result so that callers need only test the result.
        logger::SaveGroupFile(entry, records_, LocalPath(path));
        return true;
    } catch (const std::exception& error) {
        dialogs_().showError(QStringLiteral("Cannot save group %1: %2")
                                 .arg(entry.record_address)
                                 .arg(QString::fromLocal8Bit(error.what())));
        return false;
    }
}

}  // namespace md::logger_ui
