// SPDX-License-Identifier: GPL-3.0-or-later
// The frame dispatcher: recognises frames in the frame text by their marker
// texts, hands them over and trims what was consumed or cannot be a frame.
#include "core/base/hex_text.h"
#include "core/protocol/measurement_modes.h"
#include "core/protocol/meter_engine.h"

namespace md::protocol {

namespace {
constexpr auto kNotFound = std::string::npos;

// A measurement header is taken only when it starts within the first five
// characters of the text.
constexpr std::size_t kHeaderWindow = 5;

constexpr std::string_view kSavedReadingsMarker = "f8f8f8f8";
constexpr std::string_view kWaveformMarker = "e0e0";
constexpr std::size_t kWaveformBlockChars = 1028;
constexpr std::string_view kScopeAnnouncement = "a2a2";
constexpr std::string_view kScopeAnnouncementRun = "a2a2a2a2";
constexpr std::size_t kJunkLimit = 200;

constexpr std::string_view kGroupHeaderMarker = "a0a8";
constexpr std::string_view kDirectoryEntryMarker = "a0aa";
constexpr std::string_view kBlockMarker = "a0a9";
constexpr std::size_t kLoggerEntryChars = 52;  // group header and directory entry
constexpr std::size_t kBlockHeadChars = 10;
constexpr std::size_t kRecordChars = 16;
constexpr std::size_t kBlockTrailerChars = 6;
constexpr int kRequestedDirectory = 5200;  // expected_bytes: requested, no entry seen

// True when the first occurrence of `needle` starts below kHeaderWindow.
bool OccursNearFront(std::string_view text, std::string_view needle) {
    return text.substr(0, kHeaderWindow + needle.size() - 1).find(needle) != kNotFound;
}
}  // namespace

void MeterEngine::DispatchFrames() {
    handleSavedReadingsMarker();
    handleMeasurementFrame();
    handleOtherFrame();
    handleBlockHead();
    handleBlockBody();
}

// A run of "f8f8f8f8" announces saved readings; the first header "a09N" near
// the front then marks the frames as saved, and a live header "a08N" near the
// front ends that mode.
void MeterEngine::handleSavedReadingsMarker() {
    if (const std::size_t marker = frame_text_.find(kSavedReadingsMarker); marker != kNotFound) {
        dropFront(marker + kSavedReadingsMarker.size());
        transfer_mode_.store(true);
    } else if (OccursNearFront(frame_text_, "a08")) {
        transfer_mode_.store(false);
        saved_readings_ = false;
    }
    if (OccursNearFront(frame_text_, "a09") && transfer_mode_.load())
        saved_readings_ = true;
}

// At most one measurement frame per call: the first mode whose header stands
// near the front. The saved header "a09N" is looked for only when no live
// header "a08N" occurs anywhere in the text.
void MeterEngine::handleMeasurementFrame() {
    if (logger_.logger_active)
        return;
    char header[] = "a08N";
    for (const MeasurementMode& mode : MeasurementModes()) {
        header[2] = '8';
        header[3] = static_cast<char>('0' + static_cast<int>(mode.mode));
        std::size_t start = frame_text_.find(header, 0, 4);
        bool live = true;
        if (start == kNotFound) {
            header[2] = '9';
            start = frame_text_.find(header, 0, 4);
            live = false;
        }
        if (start == kNotFound || start >= kHeaderWindow)
            continue;

        // The frame must end with the trailer "a1" (or, while incomplete, the
        // text received so far must); otherwise wait for more text.
        const std::size_t end = std::min(start + mode.frame_chars, frame_text_.size());
        if (end < 2 || frame_text_.compare(end - 2, 2, "a1") != 0)
            return;
        dropFront(start);
        if (frame_text_.size() >= mode.frame_chars) {
            decodeMeasurementFrame(mode.mode, live,
                                   std::string_view(frame_text_).substr(0, mode.frame_chars));
            dropFront(mode.frame_chars);
        }
        return;
    }
}

// At most one of the other frame kinds, the first that applies, else the junk rule.
void MeterEngine::handleOtherFrame() {
    if (handleGroupHeader())
        return;
    if (handleWaveformBlock())
        return;
    if (handleDirectoryEntry())
        return;
    if (handleScopeAnnouncement())
        return;
    trimJunk();
}

// A logger group header near the front starts the block loop of its group:
// the exchange decodes it, the first block is acknowledged and the progress
// dialog's block bar is reset.
bool MeterEngine::handleGroupHeader() {
    const std::size_t start = frame_text_.find(kGroupHeaderMarker);
    if (start == kNotFound || start >= kHeaderWindow || logger_.logger_active)
        return false;
    if (logger_exchange_)
        logger_exchange_->stopRetryTimer();
    dropFront(start);
    if (frame_text_.size() >= kLoggerEntryChars) {
        logger_.block_index = 0;
        const std::string_view header = std::string_view(frame_text_).substr(0, kLoggerEntryChars);
        logger_.block_count = logger_exchange_ ? logger_exchange_->onGroupHeader(header) : 0;
        dropFront(kLoggerEntryChars);
        logger_.awaiting_block_header = true;
        logger_.logger_active = true;
        observer_.onCommand(kBlockAcknowledge);
        observer_.onLoggerProgress(
            LoggerProgress{ProgressBar::Blocks, 0, logger_.block_count, true});
    }
    read_chunk_ = 1000;
    return true;
}

// Logger directory entries: the whole directory goes to the exchange once the
// text holds it; the first entry tells how long the directory is.
bool MeterEngine::handleDirectoryEntry() {
    const std::size_t start = frame_text_.find(kDirectoryEntryMarker);
    if (start == kNotFound || logger_.logger_active)
        return false;
    dropFront(start);
    if (logger_exchange_ &&
        frame_text_.size() >= 2 * static_cast<std::size_t>(logger_.expected_bytes))
        logger_exchange_->onDirectoryComplete();
    if (logger_exchange_ && frame_text_.size() >= kLoggerEntryChars &&
        logger_.expected_bytes == kRequestedDirectory)
        logger_exchange_->DecodeDirectoryEntry(frame_text_.substr(0, kLoggerEntryChars));
    read_chunk_ = 100;
    transfer_mode_.store(true);
    return true;
}

bool MeterEngine::handleWaveformBlock() {
    const std::size_t start = frame_text_.find(kWaveformMarker);
    if (start == kNotFound || logger_.logger_active)
        return false;
    dropFront(start);
    if (frame_text_.size() >= kWaveformBlockChars) {
        observer_.onWaveformBlock(frame_text_.substr(0, kWaveformBlockChars));
        dropFront(kWaveformBlockChars);
    }
    read_chunk_ = 512;
    return true;
}

bool MeterEngine::handleScopeAnnouncement() {
    if (frame_text_.find(kScopeAnnouncement) == kNotFound)
        return false;
    if (logger_.logger_active)
        return true;
    display_mode_ = 10;
    const bool dial_changed = ClassifyUnit("OSC");
    observer_.onScopeMode(dial_position_, dial_changed);
    for (std::size_t run = frame_text_.find(kScopeAnnouncementRun); run != kNotFound;
         run = frame_text_.find(kScopeAnnouncementRun)) {
        dropFront(run + kScopeAnnouncementRun.size());
    }
    return true;
}

// Nothing recognised: keep the text from the first "a0" on (a frame may start
// there) and give up on a text that grew too long to be a partial frame.
void MeterEngine::trimJunk() {
    if (logger_.logger_active)
        return;
    if (const std::size_t start = frame_text_.find("a0"); start != kNotFound)
        dropFront(start);
    if (frame_text_.size() > kJunkLimit)
        frame_text_.clear();
}

// A data block head "a0a9 n k x" is taken only in sequence (k = block_index + 1);
// any other head is dropped and the loop waits for the right one.
void MeterEngine::handleBlockHead() {
    if (!logger_.awaiting_block_header || !logger_.logger_active ||
        logger_.block_index >= logger_.block_count)
        return;
    if (const std::size_t start = frame_text_.find(kBlockMarker); start != kNotFound)
        dropFront(start);
    if (frame_text_.size() < kBlockHeadChars)
        return;
    const std::string_view head = std::string_view(frame_text_).substr(0, kBlockHeadChars);
    const int marker = base::HexByteAt(head, 0) << 8 | base::HexByteAt(head, 1);
    const int record_count = base::HexByteAt(head, 2);
    const int block_number = base::HexByteAt(head, 3);
    dropFront(kBlockHeadChars);
    if (marker == 0xA0A9 && block_number == logger_.block_index + 1) {
        logger_.block_record_count = record_count;
        logger_.awaiting_block_header = false;
        ++logger_.block_index;
    }
}

// A complete block body goes to the exchange and is removed (only the body:
// bytes behind it belong to later frames); every block but the last is
// acknowledged, the last one ends the group. Only the body of an accepted head
// is taken: after a discarded head the loop keeps waiting, so the rest of a
// stray block is never recorded.
void MeterEngine::handleBlockBody() {
    if (!logger_.logger_active)
        return;
    const std::size_t body_chars =
        kRecordChars * static_cast<std::size_t>(logger_.block_record_count) + kBlockTrailerChars;
    if (logger_.block_index < logger_.block_count) {
        if (logger_.awaiting_block_header || frame_text_.size() < body_chars ||
            frame_text_.size() < kBlockHeadChars || frame_text_.find("a1", 1) == kNotFound)
            return;
        if (logger_exchange_)
            logger_exchange_->onGroupBlock(frame_text_, logger_.block_record_count);
        dropFront(body_chars);
        logger_.awaiting_block_header = true;
        observer_.onCommand(kBlockAcknowledge);
        observer_.onLoggerProgress(
            LoggerProgress{ProgressBar::Blocks, logger_.block_index, logger_.block_count, false});
    } else if (logger_.block_index == logger_.block_count && frame_text_.size() >= body_chars) {
        if (logger_exchange_)
            logger_exchange_->onGroupBlock(frame_text_, logger_.block_record_count);
        dropFront(body_chars);
        logger_.awaiting_block_header = false;
        logger_.logger_active = false;
        if (logger_exchange_)
            logger_exchange_->onGroupComplete();
    }
}

}  // namespace md::protocol
