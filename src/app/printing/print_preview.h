// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace md::printing {

// Shows the pages that `paint` draws on `printer` in the print preview over
// `parent` (so that no paper is spent on a surprise); its Print button brings
// up the platform's print dialog, PDF included. False when cancelled.
bool ShowPrintPreview(QPrinter& printer, QWidget* parent,
                      const std::function<void(QPrinter&)>& paint);

}  // namespace md::printing
