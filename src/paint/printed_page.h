// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <vector>

#include "core/recordings/print_layout.h"

class QColor;
class QFontMetrics;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace md::paint {

// What the page layouts of the core need from a printer's font, and how
// their pages reach paint devices (a printer, a PDF writer, the preview).

// The height of a printed line: the font's character height plus its
// external leading.
int LineHeight(const QFontMetrics& metrics);
// Text widths in that font, in device pixels.
recordings::TextWidth WidthIn(const QFontMetrics& metrics);
// The moment of printing as the footers and titles show it.
recordings::PrintMoment PrintMomentOf(const QDateTime& now);

// Sets the data tables' font on `painter` ("Arial", weight 200, a height of
// trunc(page height / 80)) and returns the page's metrics with its line height.
recordings::PageMetrics UseTableFont(QPainter& painter, const QPaintDevice& device);

// Texts stand with their top-left corner at the given point, on a
// transparent background, in the painter's font; rules in its pen.
void PaintTexts(QPainter& painter, const std::vector<recordings::PrintedText>& texts);
void PaintPage(QPainter& painter, const recordings::PrintedPage& page);

// Margins of 15 mm on the pages of every printout, so that what stands near
// the page's edges (the data tables' footers) is on paper a printer reaches.
void SetPaperMargins(QPagedPaintDevice& device);
// A printer for the program's printouts: the job "Multimeter", the margins.
void PreparePrinter(QPrinter& printer);

// A colour as it prints on white paper: one too light to be seen there (a
// yellow trace, a highlighted text) is darkened, keeping its hue.
QColor OnPaper(const QColor& colour);

}  // namespace md::paint
