#include "kit/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace ColourContrast {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

bool isLighter(const QColor &a, const QColor &b)
{
    // The luminance rises with every channel, so a colour no lighter than the other in any
    // channel is not the lighter one. That settles the usual light theme, dark text on a
    // light window, without the powers (and the pages of the maths library they touch).
    const QRgba64 ra = a.toRgb().rgba64();
    const QRgba64 rb = b.toRgb().rgba64();
    if (ra.red() <= rb.red() && ra.green() <= rb.green() && ra.blue() <= rb.blue())
        return false;
    return relativeLuminance(a) > relativeLuminance(b);
}

double ratio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor blackOrWhiteOn(const QColor &background)
{
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return ratio(black, background) >= ratio(white, background) ? black : white;
}

} // namespace ColourContrast
