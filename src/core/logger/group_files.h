// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A downloaded logger group as a ".mLog" recording: its file name and the file,
// loaded as the desktop program's logger view loads a group. Used by
// `meterdesk-cli logger` and by the "Logger List" pane's save commands.

#include "core/logger/logger_frames.h"
#include "core/recordings/ob_data.h"

#include <string>
#include <vector>

namespace md::logger {

// "group_<address>_<yyyymmdd>_<hhmmss>.mLog" from the entry's start time
// ("group_<address>.mLog" when the time is not in its usual form).
std::string GroupFileName(const LoggerListData& entry);

// Saves the points of `records` whose `index` is the entry's record address as
// a "DataLogger" recording at `path` (written beside it, then renamed). Throws
// std::runtime_error when the file cannot be written.
void SaveGroupFile(const LoggerListData& entry, const std::vector<recordings::CObData>& records,
                   const std::string& path);

}  // namespace md::logger
