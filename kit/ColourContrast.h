/*
 * How well a text colour reads on a background: the relative luminance and
 * the contrast ratio of two colours, as the usual accessibility guidelines
 * define them (1:1 for equal colours up to 21:1 for black on white; 4.5:1 is
 * the least for ordinary text). The form kit picks text colours with them.
 */
#pragma once

#include <QColor>

namespace ColourContrast {

// 0 for black to 1 for white, from the linearised sRGB channels.
double relativeLuminance(const QColor &colour);
// Whether a has the higher relative luminance of the two, exactly as comparing
// relativeLuminance() says.
bool isLighter(const QColor &a, const QColor &b);
// (lighter + 0.05) / (darker + 0.05), whichever order the colours come in.
double ratio(const QColor &a, const QColor &b);
// Black or white, whichever contrasts more with the background (black on a tie).
QColor blackOrWhiteOn(const QColor &background);

} // namespace ColourContrast
