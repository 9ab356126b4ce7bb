// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

class QPdfWriter;
class QPageSize;

namespace md::cli {

// The page size named on the command line: "A4" or "Letter" (InputError otherwise).
QPageSize PdfPageSize(const std::string& name);

// Runs `paint` on a PDF writer whose pages go to `path` (page size `page`,
// `resolution` dots per inch), with a GUI application on the offscreen
// platform for fonts and painting. The PDF is written beside its final name
// and only then takes it: a failure leaves nothing half-written behind
// (Failure, exit status 1).
void WritePdf(const std::string& path, const QPageSize& page, int resolution,
              const std::function<void(QPdfWriter&)>& paint);

}  // namespace md::cli
