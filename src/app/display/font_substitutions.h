// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace md::display {

// Maps the face names the meter's artwork asks for to the metric-compatible
// Liberation faces: "Time New Roman" and "Times New Roman" to Liberation Serif,
// "Arial" to Liberation Sans. Call once after the QApplication exists and before
// anything is drawn.
void InstallFontSubstitutions();

}  // namespace md::display
