#pragma once

#include <QColor>

namespace platform {

// The contrast ratio of two colours as the web's accessibility guidelines
// define it: from 1 (the same) to 21 (black on white). Normal text needs 4.5.
double contrastRatio(const QColor &a, const QColor &b);

constexpr double kReadableContrast = 4.5;

// The colour moved towards black or white (whichever the background is
// farther from) just far enough to reach the contrast; unchanged when it
// already does.
QColor readableOn(const QColor &colour, const QColor &background, double contrast = kReadableContrast);

// The colour faded towards the background as far as the contrast still
// allows: text that looks disabled yet can be read.
QColor fadedOn(const QColor &colour, const QColor &background, double contrast = kReadableContrast);

} // namespace platform
