// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/recording_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace md::recordings {
namespace {

nlohmann::json Number(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    return value;
}

// A float as the shortest decimal that reads back to the same float.
nlohmann::json Number(float value) {
    if (!std::isfinite(value)) {
        return Number(static_cast<double>(value));
    }
    char text[32];
    auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

nlohmann::json PointToJson(const CObData& p) {
    return {{"value", Number(p.value)},
            {"unit", p.unit},
            {"aux", Number(p.aux)},
            {"index", p.index},
            {"time", p.time},
            {"function", p.function},
            {"ol_value", Number(p.ol_value)}};
}

}  // namespace

nlohmann::json RecordingToJson(const CMyZeripDoc& doc) {
    nlohmann::json lists = nlohmann::json::array();
    for (const auto& points : doc.point_lists) {
        nlohmann::json list = nlohmann::json::array();
        for (const CObData& p : points) {
            list.push_back(PointToJson(p));
        }
        lists.push_back(std::move(list));
    }
    return {{"point_lists", std::move(lists)},
            {"average", Number(doc.average)},
            {"maximum", Number(doc.maximum)},
            {"maximum_time", doc.maximum_time},
            {"minimum", Number(doc.minimum)},
            {"minimum_time", doc.minimum_time},
            {"doc_aux", Number(doc.doc_aux)},
            {"sum", Number(doc.sum)},
            {"count", doc.count},
            {"first_time", doc.first_time},
            {"last_time", doc.last_time},
            {"doc_function", doc.doc_function}};
}

}  // namespace md::recordings
