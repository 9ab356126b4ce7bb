// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows_fixture.h"

#include <QCoreApplication>
#include <QFile>

#include "core/base/format_text.h"
#include "core/recordings/view_texts.h"

namespace md::test {

StationRecorder::StationRecorder(Flags& flags, const QString& journal_directory,
                                 recordings::JournalKeeper::NoticeHandler on_notice)
    : store(QFile::encodeName(journal_directory).toStdString(),
            recordings::JournalPrefix("meterdesk", QCoreApplication::applicationPid())),
      recorder(flags, store, std::move(on_notice)) {}

WindowsTest::WindowsTest() {
    area_.resize(1000, 700);
    area_.show();
    makeWindows(journalDir());
    flags_.announce = [this](bool on) { windows_->recordingAnnounced(on); };
}

void WindowsTest::makeWindows(const QString& journal_directory) {
    windows_.reset();
    recorder_ = std::make_unique<StationRecorder>(
        flags_, journal_directory,
        [this](const recordings::JournalNotice& notice) { windows_->onJournalNotice(notice); });
    windows_ = std::make_unique<recordings_ui::RecordingWindows>(
        &area_, &area_, recorder_->recorder, journal_directory);
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs_ = dialogs.get();
    windows_->setDialogs(std::move(dialogs));
}

void WindowsTest::Live(const std::string& function, float value, int decimals) {
    protocol::ReadingEvent event;
    event.live = true;
    event.reading.function = function;
    event.reading.unit = "V";
    event.reading.value = value;
    event.reading.ol_value = 1000;
    event.reading.decimals = decimals;
    event.time_text = base::FormatText("15/12/26 10:00:%02d", seconds_++ % 60);
    event.append = flags_.recording_;
    windows_->onReading(event);
}

void WindowsTest::Saved(int kind, const protocol::Reading& reading) {
    protocol::ReadingEvent event;
    event.live = false;
    event.reading = reading;
    event.time_text = base::FormatText("15/12/26 11:00:%02d", seconds_++ % 60);
    event.saved_kind = kind;
    // The decoder clears `recording` for a saved-reading frame and announces
    // it before the reading.
    flags_.recording_ = false;
    windows_->recordingAnnounced(false);
    windows_->onReading(event);
}

recordings_ui::CMyZeripView& WindowsTest::activeView() const {
    recordings_ui::CMyZeripView* view = windows_->activeView();
    EXPECT_NE(view, nullptr);
    return *view;
}

const recordings::Recording& WindowsTest::active() const {
    return *activeView().recording();
}

}  // namespace md::test
