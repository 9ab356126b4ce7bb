// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <optional>
#include <span>
#include <string>

class QPainter;

namespace md::display {

// One entry of the unit artwork table: the unit text it matches and its image.
struct UnitArtEntry {
    const char* unit;  // UTF-8
    int image_id;
};

// The 38 entries, in search order. Entries 6, 25, 27 and 29 repeat the unit of
// the entry before them and serve as its variant.
std::span<const UnitArtEntry> UnitArtTable();

// Index of the first entry whose unit text equals `unit` exactly.
std::optional<int> FindUnitArtEntry(const std::string& unit);

// Every unit image id, each once.
std::span<const int> UnitImageIds();

// Size of a unit image: 64x25 for 186, 170, 182, 184; 57x25 for the others.
QSize UnitImageSize(int image_id);

// Paints unit image `image_id` at (0, 0) in its own size: the unit text in LCD
// segments, black on a transparent ground.
void PaintUnitImage(QPainter& painter, int image_id);

}  // namespace md::display
