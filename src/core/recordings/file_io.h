// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace md::recordings {

// The whole content of a file; throws std::runtime_error naming the file and
// the system's reason when it cannot be read, or when it holds more than
// `largest` bytes (more than its kind of file can hold: a file that grows
// without end, such as /dev/zero, is refused without being read through).
std::string ReadWholeFile(const std::string& path, std::size_t largest);

// Writes `bytes` to a temporary file beside `path` (a short hidden name, see
// base::TemporaryNameBeside), then renames it over `path`: a failed write
// leaves the previous file as it was. Errors name `path`, never the
// temporary file. The file is on
// the disk before the rename, and the rename before this returns, so a power
// cut leaves either the old file or the new one.
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace md::recordings
