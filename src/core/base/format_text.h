// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace md::base {

// printf-style formatting into a string, with the C library's spelling of
// infinities and NaN ("inf", "-nan").
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace md::base
