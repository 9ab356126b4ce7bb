// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recordings/ob_data.h"
#include "core/recordings/zerip_doc.h"

#include <string>
#include <vector>

namespace md::recordings {

// One row of a recording's data list; the sixth column "Remark" stays empty.
struct DataRow {
    std::string id;        // "ID"
    std::string time;      // "Data Time"
    std::string unit;      // "Unit"
    std::string value;     // "Value"
    std::string function;  // "Type"

    bool operator==(const DataRow&) const = default;
};

// `value` as "%.4f".
std::string Fixed4(double value);

// Which values a list shows as "OL": live and saved readings mark only the two
// exact overload values, logger loads everything at or beyond them.
enum class OverloadRule { Exact, AtOrBeyond };

bool IsOverload(double value, OverloadRule rule);

// The data-list row of a point that becomes row number `row_number` (1-based).
DataRow MakeDataRow(int row_number, const CObData& point, OverloadRule rule);

// The rows of an opened document: every list-0 point followed by the list-1
// points that carry its `index`, numbered from 1.
std::vector<DataRow> DataListRows(const CMyZeripDoc& doc);

// The text of the "Summary" page.
std::string SummaryText(const CMyZeripDoc& doc);

}  // namespace md::recordings
