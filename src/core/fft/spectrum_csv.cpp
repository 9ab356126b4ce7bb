// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fft/spectrum_csv.h"

#include <cstdint>
#include <vector>

#include "core/base/spreadsheet_writer.h"

namespace md::fft {

std::string SpectrumCsv(std::span<const double> values, bool power) {
    std::vector<base::ExportCell> cells;
    cells.reserve(2 * values.size() + 2);
    cells.emplace_back(1, 1, "Bin");
    cells.emplace_back(1, 2, power ? "Power (dB)" : "Magnitude");
    int row = 2;
    for (std::size_t bin = 0; bin < values.size(); ++bin, ++row) {
        cells.emplace_back(row, 1, static_cast<std::int64_t>(bin));
        cells.emplace_back(row, 2, values[bin]);
    }
    return base::WriteCsv(cells);
}

}  // namespace md::fft
