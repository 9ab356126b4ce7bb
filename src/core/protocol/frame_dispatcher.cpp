// The frame dispatcher: recognises frames in the frame text by their marker
// texts, hands them over and trims what was consumed or cannot be a frame.
#include "protocol/measurement_modes.h"
#include "protocol/meter_engine.h"

namespace md {

namespace {
constexpr auto npos = std::string::npos;

// A measurement header is taken only when it starts within the first five
// characters of the text.
constexpr std::size_t kHeaderWindow = 5;

constexpr std::string_view kSavedReadingsMarker = "f8f8f8f8";
constexpr std::string_view kWaveformMarker = "e0e0";
constexpr std::size_t kWaveformBlockChars = 1028;
constexpr std::string_view kScopeAnnouncement = "a2a2";
constexpr std::string_view kScopeAnnouncementRun = "a2a2a2a2";
constexpr std::size_t kJunkLimit = 200;

// True when the first occurrence of `needle` starts below kHeaderWindow.
bool OccursNearFront(std::string_view text, std::string_view needle) {
    return text.substr(0, kHeaderWindow + needle.size() - 1).find(needle) != npos;
}
}  // namespace

void MeterEngine::DispatchFrames() {
    HandleSavedReadingsMarker();
    HandleMeasurementFrame();
    HandleOtherFrame();
    // The logger block loop (data block head, then data block body) runs here.
}

// A run of "f8f8f8f8" announces saved readings; the first header "a09N" near
// the front then marks the frames as saved, and a live header "a08N" near the
// front ends that mode.
void MeterEngine::HandleSavedReadingsMarker() {
    if (const std::size_t marker = frame_text_.find(kSavedReadingsMarker); marker != npos) {
        DropFront(marker + kSavedReadingsMarker.size());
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
void MeterEngine::HandleMeasurementFrame() {
    if (logger_.logger_active)
        return;
    char header[] = "a08N";
    for (const MeasurementMode& mode : MeasurementModes()) {
        header[2] = '8';
        header[3] = static_cast<char>('0' + static_cast<int>(mode.mode));
        std::size_t start = frame_text_.find(header, 0, 4);
        bool live = true;
        if (start == npos) {
            header[2] = '9';
            start = frame_text_.find(header, 0, 4);
            live = false;
        }
        if (start == npos || start >= kHeaderWindow)
            continue;

        // The frame must end with the trailer "a1" (or, while incomplete, the
        // text received so far must); otherwise wait for more text.
        const std::size_t end = std::min(start + mode.frame_chars, frame_text_.size());
        if (end < 2 || frame_text_.compare(end - 2, 2, "a1") != 0)
            return;
        DropFront(start);
        if (frame_text_.size() >= mode.frame_chars) {
            DecodeMeasurementFrame(mode.mode, live,
                                   std::string_view(frame_text_).substr(0, mode.frame_chars));
            DropFront(mode.frame_chars);
        }
        return;
    }
}

// At most one of the other frame kinds, the first that applies, else the junk rule.
// The logger group header is handled first and the logger directory entry
// between the waveform block and the scope announcement.
void MeterEngine::HandleOtherFrame() {
    if (HandleWaveformBlock())
        return;
    if (HandleScopeAnnouncement())
        return;
    TrimJunk();
}

bool MeterEngine::HandleWaveformBlock() {
    const std::size_t start = frame_text_.find(kWaveformMarker);
    if (start == npos || logger_.logger_active)
        return false;
    DropFront(start);
    if (frame_text_.size() >= kWaveformBlockChars) {
        observer_.onWaveformBlock(frame_text_.substr(0, kWaveformBlockChars));
        DropFront(kWaveformBlockChars);
    }
    read_chunk_ = 512;
    return true;
}

bool MeterEngine::HandleScopeAnnouncement() {
    if (frame_text_.find(kScopeAnnouncement) == npos)
        return false;
    if (logger_.logger_active)
        return true;
    display_mode_ = 10;
    const bool dial_changed = ClassifyUnit("OSC");
    observer_.onScopeMode(dial_position_, dial_changed);
    for (std::size_t run = frame_text_.find(kScopeAnnouncementRun); run != npos;
         run = frame_text_.find(kScopeAnnouncementRun)) {
        DropFront(run + kScopeAnnouncementRun.size());
    }
    return true;
}

// Nothing recognised: keep the text from the first "a0" on (a frame may start
// there) and give up on a text that grew too long to be a partial frame.
void MeterEngine::TrimJunk() {
    if (logger_.logger_active)
        return;
    if (const std::size_t start = frame_text_.find("a0"); start != npos)
        DropFront(start);
    if (frame_text_.size() > kJunkLimit)
        frame_text_.clear();
}

}  // namespace md
