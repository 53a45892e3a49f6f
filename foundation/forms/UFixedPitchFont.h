#pragma once
// The font of every text that is read by columns (SQL, file contents, hexadecimal cells):
// the desktop's monospace font when the font system counts it as fixed pitch, else the
// first monospace family that it does.

#include <QFont>

namespace UFixedPitchFont {
// `preferred` as it is when it resolves to a fixed-pitch face; otherwise the same size in
// the first fixed-pitch family found, or `preferred` when the machine has none.
QFont Choose(const QFont &preferred);
// Choose of the desktop's monospace font.
QFont Font();
} // namespace UFixedPitchFont
