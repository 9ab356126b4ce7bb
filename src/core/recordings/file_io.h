#pragma once

#include <string>
#include <string_view>

namespace md::recordings {

// The whole content of a file; throws std::runtime_error naming the file and
// the system's reason when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, then renames it over
// `path`: a failed write leaves the previous file as it was.
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace md::recordings
