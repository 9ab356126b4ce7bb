#include "windows_fixture.h"

#include "recordings/view_texts.h"

namespace md::test {

WindowsTest::WindowsTest() {
    area_.resize(1000, 700);
    area_.show();
    windows_ = std::make_unique<RecordingWindows>(&area_, &area_, flags_, JournalDir());
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs_ = dialogs.get();
    windows_->setDialogs(std::move(dialogs));
}

void WindowsTest::Live(const std::string& function, float value, int decimals) {
    ReadingEvent event;
    event.live = true;
    event.reading.function = function;
    event.reading.unit = "V";
    event.reading.value = value;
    event.reading.ol_value = 1000;
    event.reading.decimals = decimals;
    event.time_text = FormatText("15/12/26 10:00:%02d", seconds_++ % 60);
    event.append = flags_.recording_;
    windows_->onReading(event);
}

void WindowsTest::Saved(int kind, const Reading& reading) {
    ReadingEvent event;
    event.live = false;
    event.reading = reading;
    event.time_text = FormatText("15/12/26 11:00:%02d", seconds_++ % 60);
    event.saved_kind = kind;
    flags_.recording_ = false;  // the decoder clears it for a saved-reading frame
    windows_->onReading(event);
}

CMyZeripView& WindowsTest::ActiveView() const {
    CMyZeripView* view = windows_->activeView();
    EXPECT_NE(view, nullptr);
    return *view;
}

const Recording& WindowsTest::Active() const {
    return *ActiveView().recording();
}

}  // namespace md::test
