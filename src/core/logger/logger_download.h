// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/logger/logger_events.h"
#include "core/logger/logger_frames.h"
#include "core/protocol/logger_exchange.h"
#include "core/recordings/ob_data.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace md::protocol {
class MeterEngine;
}  // namespace md::protocol

namespace md::logger {

// The data logger download: the directory request and its list, the groups
// requested one after another from the last directory entry to the first, the
// records of every data block as recorded points, the retry timer, the end
// command, and groups the meter sends without a download. It runs on the
// engine's thread, sans-IO: time comes in through tick(now_ms), commands and
// events go out through the engine's observer.
class LoggerDownload final : public protocol::LoggerExchange {
  public:
    static constexpr std::int64_t kRetryPeriodMs = 1500;
    static constexpr int kMaxRetries = 5;  // per download
    static constexpr std::int64_t kRequestDelayMs = 500;
    static constexpr int kRequestedDirectory = 5200;  // `expected_bytes` before the first entry
    // A block loop that accepts no block for this long is over: the meter is
    // not sending the group (or corrupted bytes only looked like a header).
    static constexpr std::int64_t kBlockWaitMs = 20000;

    // `receiving`: data is arriving from the meter (the link's flag). The
    // download attaches itself to `engine` and detaches when destroyed; its
    // own events go to `observer`, its commands and messages to the engine's.
    LoggerDownload(protocol::MeterEngine& engine, LoggerObserver& observer,
                   std::function<bool()> receiving);
    ~LoggerDownload() override;

    LoggerDownload(const LoggerDownload&) = delete;
    LoggerDownload& operator=(const LoggerDownload&) = delete;

    bool downloadLogger() override;
    // Ends the download before its last group: the end command goes to the
    // meter, the groups fetched so far stay, a group cut short is dropped.
    bool cancelDownload() override;
    void tick(std::int64_t now_ms) override;
    void stopRetryTimer() override;
    int onGroupHeader(std::string_view header) override;
    void DecodeDirectoryEntry(std::string_view entry) override;
    void onDirectoryComplete() override;
    void onGroupBlock(std::string_view text, int record_count) override;
    void onGroupComplete() override;

    // The link watchdog gave up on the bulk transfer (20 s without data). A
    // group cut short inside its blocks is dropped and the block loop ends, so
    // that measurement frames are decoded again when the meter talks again; a
    // download under way ends with the groups it has fetched.
    void onTransferTimedOut();

    const std::vector<LoggerListData>& groupList() const { return group_list_; }
    // The points of every group of the current download, `index` = record address.
    const std::vector<recordings::CObData>& loggerRecords() const { return logger_records_; }
    // The points of the last group sent without a download, `index` 0.
    const std::vector<recordings::CObData>& singleTransferRecords() const {
        return single_transfer_records_;
    }
    // When tick() has something to do next: the scheduled step, the retry
    // timer, or giving up on a block loop that receives no block.
    std::optional<std::int64_t> nextDeadline() const;

    const LoggerGroupHeader& group() const { return group_; }
    int groupsRemaining() const { return groups_remaining_; }
    int retryCount() const { return retry_count_; }
    bool retryTimerRunning() const { return retry_due_.has_value(); }
    // When the scheduled step (the next group request or the end of the
    // download, half a second after a group) is due; none when nothing waits.
    std::optional<std::int64_t> nextStepDue() const {
        return scheduled_ ? std::optional(scheduled_->due_ms) : std::nullopt;
    }

  private:
    enum class Step { RequestGroup, EndDownload };

    bool receiving() const { return receiving_(); }
    // From the download command until the last group is complete.
    bool underWay() const;
    // Leaves the block loop of a group cut short, dropping its records.
    void endBlockLoop();
    // Ends the download under way before its last group.
    void stop(LoggerStop reason);
    std::vector<LoggerListData> notFetched() const;
    // A group of the listed directory is being fetched (entry groups_remaining - 1).
    bool downloadingGroup() const;
    void requestCurrentGroup();
    void startRetryTimer();
    void onRetryTimer();
    void runStep(Step step);
    void emitProgress(protocol::ProgressBar bar, int position, int range, bool reset);
    LoggerGroupEvent finishedGroupEvent(const LoggerListData& entry) const;

    protocol::MeterEngine& engine_;
    LoggerObserver& observer_;
    std::function<bool()> receiving_;
    std::int64_t now_ms_ = 0;  // the time of the latest tick

    LoggerGroupHeader group_;
    bool group_in_download_ = false;      // decided at the group header
    std::int64_t block_progress_ms_ = 0;  // the header or the latest block
    std::size_t group_first_record_ = 0;

    std::vector<LoggerListData> group_list_;
    std::vector<recordings::CObData> logger_records_;
    std::vector<recordings::CObData> single_transfer_records_;
    bool directory_listed_ = false;  // once per download
    int groups_remaining_ = 0;
    int retry_count_ = 0;
    std::optional<std::int64_t> retry_due_;  // timer 3

    struct ScheduledStep {
        std::int64_t due_ms;
        Step step;
    };
    std::optional<ScheduledStep> scheduled_;
};

}  // namespace md::logger
