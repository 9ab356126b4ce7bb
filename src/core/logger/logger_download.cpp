// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logger/logger_download.h"

#include "core/protocol/meter_engine.h"

#include <algorithm>
#include <utility>

namespace md::logger {

LoggerDownload::LoggerDownload(protocol::MeterEngine& engine, LoggerObserver& observer,
                               std::function<bool()> receiving)
    : engine_(engine), observer_(observer), receiving_(std::move(receiving)) {
    engine_.attachLogger(this);
}

LoggerDownload::~LoggerDownload() {
    engine_.attachLogger(nullptr);
}

// Nothing happens unless readings arrive and the meter is not in oscilloscope
// mode. A new download also forgets what an earlier one left running (its
// retry timer, a scheduled request, a block loop cut short), so that a stalled
// download never keeps the dispatcher in logger mode.
bool LoggerDownload::downloadLogger() {
    if (!receiving() || engine_.displayMode() == 10)
        return false;
    protocol::LoggerState& state = engine_.logger();
    state = protocol::LoggerState{};
    state.expected_bytes = kRequestedDirectory;
    retry_due_.reset();
    scheduled_.reset();
    directory_listed_ = false;
    group_in_download_ = false;
    groups_remaining_ = 0;
    group_list_.clear();
    logger_records_.clear();
    observer_.onLoggerStarted();
    engine_.observer().onCommand(kDirectoryRequest);
    retry_count_ = 0;
    engine_.setTransferMode(true);
    return true;
}

void LoggerDownload::tick(std::int64_t now_ms) {
    now_ms_ = now_ms;
    if (scheduled_ && now_ms >= scheduled_->due_ms) {
        const Step step = scheduled_->step;
        scheduled_.reset();
        runStep(step);
    }
    while (retry_due_ && now_ms >= *retry_due_) {
        *retry_due_ += kRetryPeriodMs;
        onRetryTimer();
    }
    // Live frames keep the link watchdog quiet, and the dispatcher ignores
    // them while a block loop runs: without this a loop that gets no block
    // would swallow every reading.
    if (engine_.logger().logger_active && now_ms - block_progress_ms_ >= kBlockWaitMs) {
        onTransferTimedOut();
    }
}

std::optional<std::int64_t> LoggerDownload::nextDeadline() const {
    std::optional<std::int64_t> deadline = nextStepDue();
    const auto earliest = [&deadline](std::int64_t due) {
        deadline = deadline ? std::min(*deadline, due) : due;
    };
    if (retry_due_)
        earliest(*retry_due_);
    if (engine_.logger().logger_active)
        earliest(block_progress_ms_ + kBlockWaitMs);
    return deadline;
}

// After the last group only the end command waits: a cancel sends it at once.
bool LoggerDownload::cancelDownload() {
    if (scheduled_ && scheduled_->step == Step::EndDownload) {
        scheduled_.reset();
        runStep(Step::EndDownload);
        return true;
    }
    if (!underWay())
        return false;
    endBlockLoop();
    stop(LoggerStop::Cancelled);
    return true;
}

void LoggerDownload::onTransferTimedOut() {
    endBlockLoop();
    if (underWay())
        stop(LoggerStop::DataStopped);
}

bool LoggerDownload::underWay() const {
    return engine_.logger().expected_bytes != 0;
}

void LoggerDownload::endBlockLoop() {
    protocol::LoggerState& state = engine_.logger();
    if (!state.logger_active)
        return;
    state.logger_active = false;
    state.awaiting_block_header = false;
    if (group_in_download_)
        logger_records_.resize(group_first_record_);
    group_in_download_ = false;
    engine_.resumeHeldRecording();  // a header without a block was no group
    engine_.frameText().clear();
}

// The meter is told that the exchange is over, so that it measures again; a
// block or header it has already sent finds no download and is not listed.
void LoggerDownload::stop(LoggerStop reason) {
    LoggerStoppedEvent event{reason, directory_listed_, notFetched()};
    retry_due_.reset();
    scheduled_.reset();
    engine_.logger().expected_bytes = 0;
    retry_count_ = 0;
    if (receiving())
        engine_.observer().onCommand(kEndCommand);
    observer_.onLoggerStopped(event);
}

std::vector<LoggerListData> LoggerDownload::notFetched() const {
    std::vector<LoggerListData> entries;
    if (!directory_listed_)
        return entries;
    for (int at = std::min(groups_remaining_, static_cast<int>(group_list_.size())); at > 0; --at)
        entries.push_back(group_list_[static_cast<std::size_t>(at - 1)]);
    return entries;
}

void LoggerDownload::stopRetryTimer() {
    retry_due_.reset();
}

int LoggerDownload::onGroupHeader(std::string_view header) {
    block_progress_ms_ = now_ms_;
    group_ = DecodeGroupHeader(header);
    // A group header stops live recording, as the Stop command does; one the
    // meter sends by itself only holds it until a block shows it is real.
    group_in_download_ = downloadingGroup();
    group_first_record_ = logger_records_.size();
    if (group_in_download_) {
        engine_.stopRecordingForGroup();
    } else {
        engine_.holdRecordingForGroup();
        single_transfer_records_.clear();
    }
    return group_.block_count;
}

void LoggerDownload::DecodeDirectoryEntry(std::string_view entry) {
    protocol::LoggerState& state = engine_.logger();
    const int count = DirectoryEntryCount(entry);
    state.expected_bytes = count * static_cast<int>(kLoggerEntryChars / 2);
    if (count == 0) {
        engine_.frameText().clear();
        if (receiving())
            engine_.observer().onCommand(kEndCommand);
        directory_listed_ = true;
        observer_.onLoggerDirectory(LoggerDirectoryEvent{});
        return;
    }
    if (engine_.frameText().size() >= 2 * static_cast<std::size_t>(state.expected_bytes))
        onDirectoryComplete();
}

// Lists the directory once per download and requests its last group. Any other
// arrival (a second one for the same directory, a stray entry outside a
// download) only clears the frame text, so that the stray entry cannot hold up
// the frames behind it.
void LoggerDownload::onDirectoryComplete() {
    std::string& text = engine_.frameText();
    const int expected_bytes = engine_.logger().expected_bytes;
    if (expected_bytes == kRequestedDirectory)
        return;  // the first entry has not told the directory's length yet
    if (directory_listed_ || expected_bytes == 0) {
        text.clear();
        return;
    }
    const std::string_view directory =
        std::string_view(text).substr(0, 2 * static_cast<std::size_t>(expected_bytes));
    for (std::size_t at = 0; directory.size() - at >= kLoggerEntryChars; at += kLoggerEntryChars)
        group_list_.push_back(DecodeListEntry(directory.substr(at, kLoggerEntryChars)));
    // Only the directory is consumed: what follows it is the start of later frames.
    text.erase(0, directory.size());
    directory_listed_ = true;
    groups_remaining_ = static_cast<int>(group_list_.size());
    observer_.onLoggerDirectory(LoggerDirectoryEvent{group_list_});
    if (group_list_.empty() || !receiving())
        return;
    requestCurrentGroup();
    emitProgress(protocol::ProgressBar::Groups, 0, groups_remaining_, true);
    startRetryTimer();
}

void LoggerDownload::onGroupBlock(std::string_view text, int record_count) {
    block_progress_ms_ = now_ms_;
    engine_.forgetHeldRecording();
    const LoggerStartTime start = GroupStartTime(group_.group_time);
    if (start.substituted)
        engine_.observer().onMessage(kDateTimeWrongMessage);
    const std::int32_t index =
        group_in_download_
            ? group_list_[static_cast<std::size_t>(groups_remaining_ - 1)].record_address
            : 0;
    std::vector<recordings::CObData>& records =
        group_in_download_ ? logger_records_ : single_transfer_records_;
    for (int i = 0; i < record_count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * kLoggerRecordChars;
        if (at + kLoggerRecordChars > text.size())
            break;
        const LoggerRecord record = DecodeLoggerRecord(text.substr(at, kLoggerRecordChars));
        ScaledValue scaled = ScaleLoggerValue(group_, record.value);
        recordings::CObData point;
        point.value = static_cast<double>(scaled.value);
        point.unit = std::move(scaled.unit);
        point.aux = static_cast<double>(group_.group_aux);
        point.index = index;
        point.time = RecordTimeText(start, record.offset_s);
        point.function = group_.group_function;
        point.ol_value = group_.group_overload_limit;
        records.push_back(std::move(point));
    }
}

void LoggerDownload::onGroupComplete() {
    if (!group_in_download_) {
        observer_.onLoggerTransfer(LoggerTransferEvent{single_transfer_records_});
        return;
    }
    group_in_download_ = false;
    emitProgress(protocol::ProgressBar::Blocks, group_.block_count, group_.block_count, false);
    groups_remaining_ -= 1;
    const int listed = static_cast<int>(group_list_.size());
    emitProgress(protocol::ProgressBar::Groups, listed - groups_remaining_, listed, false);
    observer_.onLoggerGroup(
        finishedGroupEvent(group_list_[static_cast<std::size_t>(groups_remaining_)]));
    if (groups_remaining_ > 0) {
        if (receiving())
            scheduled_ = ScheduledStep{now_ms_ + kRequestDelayMs, Step::RequestGroup};
        return;
    }
    engine_.logger().expected_bytes = 0;
    scheduled_ = ScheduledStep{now_ms_ + kRequestDelayMs, Step::EndDownload};
}

bool LoggerDownload::downloadingGroup() const {
    return engine_.logger().expected_bytes != 0 && groups_remaining_ > 0 &&
           groups_remaining_ <= static_cast<int>(group_list_.size());
}

void LoggerDownload::requestCurrentGroup() {
    if (!downloadingGroup())
        return;
    if (receiving()) {
        engine_.observer().onCommand(GroupRequest(
            group_list_[static_cast<std::size_t>(groups_remaining_ - 1)].record_address));
    }
}

void LoggerDownload::startRetryTimer() {
    retry_due_ = now_ms_ + kRetryPeriodMs;
}

// Timer 3: every expiry counts; only the first kMaxRetries of a download
// resend the request. The expiry after the last resend ends the download.
void LoggerDownload::onRetryTimer() {
    retry_count_ += 1;
    if (retry_count_ <= kMaxRetries && groups_remaining_ > 0)
        requestCurrentGroup();
    if (retry_count_ > kMaxRetries && underWay())
        stop(LoggerStop::NoAnswer);
}

void LoggerDownload::runStep(Step step) {
    switch (step) {
        case Step::RequestGroup:
            if (receiving()) {
                requestCurrentGroup();
                startRetryTimer();
            }
            break;
        case Step::EndDownload:
            if (receiving())
                engine_.observer().onCommand(kEndCommand);
            retry_count_ = 0;
            observer_.onLoggerDone();
            break;
    }
}

void LoggerDownload::emitProgress(protocol::ProgressBar bar, int position, int range, bool reset) {
    engine_.observer().onLoggerProgress(protocol::LoggerProgress{bar, position, range, reset});
}

LoggerGroupEvent LoggerDownload::finishedGroupEvent(const LoggerListData& entry) const {
    LoggerGroupEvent event;
    event.record_address = entry.record_address;
    event.points.assign(logger_records_.begin() + static_cast<std::ptrdiff_t>(group_first_record_),
                        logger_records_.end());
    event.row = {entry.function_name, entry.record_time, std::to_string(entry.data_points),
                 std::to_string(entry.sample_interval), std::to_string(entry.record_address)};
    return event;
}

}  // namespace md::logger
