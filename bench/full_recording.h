// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A full recording for the benchmarks that draw it: 20000 points of a slow
// wave with fast ripple, so that consecutive points rarely share a pixel.
#include <cmath>

#include "core/protocol/reading.h"
#include "core/recordings/zerip_doc.h"

namespace md::bench {

inline recordings::CMyZeripDoc FullRecording(int points) {
    recordings::CMyZeripDoc doc;
    protocol::Reading reading;
    reading.ol_value = 1000;
    for (int i = 0; i < points; ++i) {
        const double value = 300 * std::sin(i / 400.0) + 40 * std::sin(i * 1.7);
        reading.value = static_cast<float>(value);
        doc.AddPoint(0, "V", i, "15/12/26 10:00:00", "VDC", value, 0, reading);
    }
    return doc;
}

}  // namespace md::bench
