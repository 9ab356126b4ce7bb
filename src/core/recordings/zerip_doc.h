// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/protocol/reading.h"
#include "core/recordings/ob_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace md::recordings {

// One recording: three point lists and the running statistics over list 0.
// List 0 holds the recorded readings, list 1 the sub-values of saved-reading
// statistics (matched to list 0 by `index`), list 2 is kept in the file only.
class CMyZeripDoc {
  public:
    // Markers of "nothing counted yet"; the summary shows the minimum as "OL".
    static constexpr double kInitialMaximum = -60000.0;
    static constexpr double kInitialMinimum = 60000.0;

    std::array<std::vector<CObData>, 3> point_lists;

    double sum = 0;
    double average = 0;
    double maximum = kInitialMaximum;
    double minimum = kInitialMinimum;
    std::string maximum_time;
    std::string stat_unit;  // not saved
    std::string minimum_time;
    std::string first_time;
    std::string last_time;
    std::string doc_function;
    std::int32_t count = 0;
    double doc_aux = 1.0;
    std::int32_t included = 0;  // values counted in `sum`; not saved
    bool doc_live = true;       // still the target of live recording; not saved

    // Appends a point to `list`; for list 0 it also updates the statistics when
    // the current Reading lies strictly inside its overload limits. The point's
    // `ol_value` is taken from `current`. Constant time.
    // NOLINTNEXTLINE(readability-identifier-naming): the design's name
    void AddPoint(int list, const std::string& unit, std::int32_t index, const std::string& time,
                  const std::string& function, double value, double aux,
                  const protocol::Reading& current);

    // Empties list 0 and resets the numbers of the statistics (the texts stay),
    // as a logger view does before it loads a new group.
    void resetForReload();

    std::vector<CObData>& list0() { return point_lists[0]; }
    const std::vector<CObData>& list0() const { return point_lists[0]; }

    // The values of list 0 from point `first` to point `last`, both included
    // (what the FFT analysis transforms). Throws std::out_of_range unless
    // first <= last < the number of points.
    std::vector<double> values(std::size_t first, std::size_t last) const;

    bool operator==(const CMyZeripDoc&) const = default;
};

}  // namespace md::recordings
