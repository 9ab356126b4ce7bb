// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/view_texts.h"
#include "core/base/format_text.h"

#include <unordered_map>

namespace md::recordings {

std::string Fixed4(double value) {
    return base::FormatText("%.4f", value);
}

bool IsOverload(double value, OverloadRule rule) {
    if (rule == OverloadRule::Exact) {
        return value == kOverloadMark || value == -kOverloadMark;
    }
    return value >= kOverloadMark || value <= -kOverloadMark;
}

DataRow MakeDataRow(int row_number, const CObData& point, OverloadRule rule) {
    return DataRow{base::FormatText("%d", row_number), point.time, point.unit,
                   IsOverload(point.value, rule) ? std::string("OL") : Fixed4(point.value),
                   point.function};
}

std::vector<DataRow> DataListRows(const CMyZeripDoc& doc) {
    // Group list 1 by index once, so that the fill stays linear in the points.
    std::unordered_map<std::int32_t, std::vector<const CObData*>> sub_points;
    for (const CObData& q : doc.point_lists[1]) {
        sub_points[q.index].push_back(&q);
    }
    std::vector<DataRow> rows;
    rows.reserve(doc.point_lists[0].size() + doc.point_lists[1].size());
    for (const CObData& p : doc.point_lists[0]) {
        rows.push_back(MakeDataRow(static_cast<int>(rows.size()) + 1, p, OverloadRule::Exact));
        if (auto found = sub_points.find(p.index); found != sub_points.end()) {
            for (const CObData* q : found->second) {
                rows.push_back(
                    MakeDataRow(static_cast<int>(rows.size()) + 1, *q, OverloadRule::Exact));
            }
        }
    }
    return rows;
}

std::string SummaryText(const CMyZeripDoc& doc) {
    const std::string maximum_text =
        IsOverload(doc.maximum, OverloadRule::AtOrBeyond) ? "OL" : Fixed4(doc.maximum);
    const std::string minimum_text =
        doc.minimum == CMyZeripDoc::kInitialMinimum ? "OL" : Fixed4(doc.minimum);
    return base::FormatText(
        "---------------------------Summary---------------------------\r\n\r\n"
        "StartTime: %s \r\n\r\nEndTime: %s\r\n\r\nMaximum: %s\r\n\r\nMaxinum Time: %s \r\n\r\n"
        "Minimum: %s\r\n\r\nMinimum Time: %s\r\n\r\nAverage:%.4f\r\n\r\nDataNumber: %d\r\n\r\n"
        "Type:%s\r\n\r\n",
        doc.first_time.c_str(), doc.last_time.c_str(), maximum_text.c_str(),
        doc.maximum_time.c_str(), minimum_text.c_str(), doc.minimum_time.c_str(), doc.average,
        doc.count, doc.doc_function.c_str());
}

}  // namespace md::recordings
