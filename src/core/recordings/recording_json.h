// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/zerip_doc.h"

#include <nlohmann/json.hpp>

namespace md::recordings {

// Every point of the three lists and the stored statistics, under the field
// names of the recording ("value", "unit", ..., "average", "maximum", ...).
// Numbers that JSON cannot hold (NaN, infinities) are written as text.
nlohmann::json RecordingToJson(const CMyZeripDoc& doc);

}  // namespace md::recordings
