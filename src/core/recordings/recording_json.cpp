// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/recording_json.h"

#include "core/base/json_numbers.h"

namespace md::recordings {
namespace {

using base::JsonNumber;

nlohmann::json PointToJson(const CObData& p) {
    return {{"value", JsonNumber(p.value)},
            {"unit", p.unit},
            {"aux", JsonNumber(p.aux)},
            {"index", p.index},
            {"time", p.time},
            {"function", p.function},
            {"ol_value", JsonNumber(p.ol_value)}};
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
            {"average", JsonNumber(doc.average)},
            {"maximum", JsonNumber(doc.maximum)},
            {"maximum_time", doc.maximum_time},
            {"minimum", JsonNumber(doc.minimum)},
            {"minimum_time", doc.minimum_time},
            {"doc_aux", JsonNumber(doc.doc_aux)},
            {"sum", JsonNumber(doc.sum)},
            {"count", doc.count},
            {"first_time", doc.first_time},
            {"last_time", doc.last_time},
            {"doc_function", doc.doc_function}};
}

}  // namespace md::recordings
