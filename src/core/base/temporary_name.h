// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files are written whole under a temporary name in their own folder, then
// renamed over the target, so that a failed write never damages the old file.

#include <string>

namespace md::base {

// A short hidden name in the folder of `path` for that temporary file:
// ".meterdesk-<process>-<random>.part". Its length does not depend on the
// target's, so any name the file system allows can be written; the process id
// keeps two writers apart, and the random part leaves nobody a name to plant
// a link at. Create it exclusively (O_EXCL), never through an existing name.
std::string TemporaryNameBeside(const std::string& path);

}  // namespace md::base
