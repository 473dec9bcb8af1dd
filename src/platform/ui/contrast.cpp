/*
 * Measures how far apart two colours are in brightness and moves text colours to meet a required
 * contrast. Each channel is linearised, weighted into a luminance, and two luminances give the
 * ratio. readableOn walks a colour towards black or white in fixed steps until the ratio is met.
 * fadedOn starts from that readable colour and bisects towards the background for the largest fade
 * that still keeps the ratio.
 */
#include "platform/ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double channel(double value)
{
    // Turns a 0..1 channel into linear light; values at or below 0.03928 use the straight segment.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mix(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the ratio finite for black; black on white gives (1 + 0.05) / (0 + 0.05) =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &colour, const QColor &background, double contrast)
{
    if (contrastRatio(colour, background) >= contrast)
        return colour;
    const QColor extreme = luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    // Shares 1/50 up to 50/50, so the first pass is the smallest move at 2% steps; the last
    // candidate is the extreme itself.
    for (int step = 1; step <= 50; ++step) {
        const QColor candidate = mix(colour, extreme, step / 50.0);
        if (contrastRatio(candidate, background) >= contrast)
            return candidate;
    }
    return extreme;
}

QColor fadedOn(const QColor &colour, const QColor &background, double contrast)
{
    const QColor readable = readableOn(colour, background, contrast);
    // Mixing towards the background only lowers the contrast: find the
    // largest share that still keeps it.
    double low = 0.0;
    double high = 1.0;
    // Twenty halvings narrow the share to about one millionth; low only rises on a pass, so the
    // result keeps a 0.05 margin, and it stays 0 when no fade passes.
    for (int i = 0; i < 20; ++i) {
        const double share = (low + high) / 2;
        if (contrastRatio(mix(readable, background, share), background) >= contrast + 0.05)
            low = share;
        else
            high = share;
    }
    return mix(readable, background, low);
}

} // namespace platform
