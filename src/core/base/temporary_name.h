// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files are written whole under a temporary name in their own folder, then
// renamed over the target, so that a failed write never damages the old file.

#include <string>

namespace md::base {

// A short hidden name in the folder of `path` for that temporary file:
// ".meterdesk-<process>-<n>.part". Its length does not depend on the target's,
// so any name the file system allows can be written; the process id and a
// counter keep two writers apart.
std::string TemporaryNameBeside(const std::string& path);

}  // namespace md::base
