// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/zerip_doc.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace md::recordings {

// A ".mLog" file that cannot be read: the message says what is wrong and where.
struct MlogError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A ".mLog" file is the object-archive stream of a recording, little-endian:
//   point list 0, point list 1, point list 2   (count, then object references)
//   average f64, maximum f64, maximum_time, minimum f64, minimum_time,
//   doc_aux f64, sum f64, count i32, first_time, last_time, doc_function
// A count is u16, or u16 FFFF + u32 from 0xFFFF on. A text is FF, u16 FFFE
// (UTF-16 follows), then its length in code units (u8, or FF + u16, or
// FF FFFF + u32, ...) and the code units. The first point is introduced by
// FFFF, schema u16 1, name length u16 7, "CObData" (class number 1, object 2);
// every later point by 8001. A point body is value f64, unit, aux f64,
// index i32, time, function, ol_value f32.
//
// Writing produces exactly this form. Reading also accepts what other writers
// of the format may produce: single-byte texts (Windows-1252), null entries
// (skipped), back references to points already read, and the large 7FFF tags.

std::string WriteMlog(const CMyZeripDoc& doc);

// The largest ".mLog" file read: far beyond any recording (one of 20000
// points takes about 2 MB), so that a file that is no recording, or one that
// grows without end, is refused before it fills the memory.
inline constexpr std::size_t kLargestMlogBytes = std::size_t{256} << 20;

// Reads a whole file image. Throws MlogError on any damage, also for an image
// of zero bytes only and for bytes after the end of the recording; never
// allocates for a count or length that the remaining bytes cannot hold.
CMyZeripDoc ReadMlog(std::string_view bytes);

// File helpers. Saving writes a temporary file beside `path` and renames it
// over `path`, so a failed save never destroys the previous file. Both throw
// std::runtime_error (MlogError for a damaged file) with a readable message.
void SaveMlogFile(const CMyZeripDoc& doc, const std::string& path);
CMyZeripDoc LoadMlogFile(const std::string& path);

}  // namespace md::recordings
