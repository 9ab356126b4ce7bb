// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/zerip_doc.h"
#include "core/run/run.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace md::run {

// A set of recordings that cannot be one run; the message names the file.
struct JoinError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A recording to join and the name the run shows for it (its file name).
struct NamedRecording {
    std::string name;
    const recordings::CMyZeripDoc* doc = nullptr;
};

// A recording the run leaves out: its time overlaps that of `overlaps`,
// already in the run, and one line cannot go back in time.
struct LeftOut {
    std::string name;
    std::string overlaps;
};

// The run, and the recordings it leaves out, in run order.
struct JoinedRun {
    Run run;
    std::vector<LeftOut> left_out;
};

// `recordings` in the order of their first point's time (as read in the
// order of day and month their texts prove; a recording whose first time
// cannot be read comes last), the order of the list where equal.
std::vector<NamedRecording> InRunOrder(std::vector<NamedRecording> recordings);

// The list-0 points of `recordings` as one run, in run order. A recording
// that begins before one already in the run has ended is left out. Throws
// JoinError for a recording without points, or one whose unit would be one
// more than the kMostUnits a run shows.
JoinedRun JoinRecordings(const std::vector<NamedRecording>& recordings);

}  // namespace md::run
