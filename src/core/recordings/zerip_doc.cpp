// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/zerip_doc.h"

#include <stdexcept>

namespace md::recordings {

void CMyZeripDoc::AddPoint(int list, const std::string& unit, std::int32_t index,
                           const std::string& time, const std::string& function, double value,
                           double aux, const protocol::Reading& current) {
    auto& points = point_lists.at(static_cast<std::size_t>(list));
    points.push_back(CObData{value, unit, aux, index, time, function, current.ol_value});
    if (list != 0) {
        return;
    }
    // The inclusion test reads the Reading, not the point: an overloaded or
    // clamped reading never enters the statistics, and neither does a value
    // equal to the limit.
    const float v = current.value;
    const float ol = current.ol_value;
    if (-ol < v && v < ol) {
        if (value > maximum) {
            maximum = value;
            maximum_time = time;
            stat_unit = unit;
        }
        if (value < minimum) {
            minimum = value;
            minimum_time = time;
            stat_unit = unit;
        }
        doc_function = function;
        sum += value;
        included += 1;
        average = sum / included;
        first_time = points.front().time;
        last_time = points.back().time;
    }
    count = static_cast<std::int32_t>(points.size());
}

void CMyZeripDoc::resetForReload() {
    point_lists[0].clear();
    sum = 0;
    average = 0;
    count = 0;
    included = 0;
    maximum = kInitialMaximum;
    minimum = kInitialMinimum;
    doc_aux = 1.0;
}

std::vector<double> CMyZeripDoc::values(std::size_t first, std::size_t last) const {
    const std::vector<CObData>& points = list0();
    if (first > last || last >= points.size()) {
        throw std::out_of_range("no such points in the recording");
    }
    std::vector<double> selected;
    selected.reserve(last - first + 1);
    for (std::size_t i = first; i <= last; ++i) {
        selected.push_back(points[i].value);
    }
    return selected;
}

}  // namespace md::recordings
