#pragma once

#include "platform/report/report_layout.h"

#include <QString>
#include <vector>

namespace platform {

// The smallest size a text is shrunk to so that it fits its box; below it a
// printed digit is no longer safe to read.
constexpr double kMinimumReadablePointSize = 6;

// What a box prints when its text fits at no readable size: a sign no one
// takes for a number, as spreadsheets show.
QString textTooWideMark();

// Width in report units of the widest line of the text in the font.
double measureTextWidth(const QString &text, const ReportFont &font);

// Whether the text stands whole inside the box, less its padding.
bool textFitsBox(const PlacedObject &object);

// Fits each single-line text of the page to its box so that no character is
// cut at the box's edge: the font is made smaller, down to the readable
// minimum; then the box is widened into the empty room of its cell, up to the
// next rule, frame edge or text on its line; then a text that is no amount is
// broken over the lines the cell's height holds; when nothing fits, the box
// prints the mark instead. Wrapped texts and boxes without width stay as they
// are; a framed or filled box is its own cell.
void fitTextsToBoxes(LaidOutPage &page);

// Fits the texts of every page as above, except that the texts of one fit
// group (PlacedObject::fitGroup) all take one size over the pages: the
// largest, down to the readable minimum, at which each of them fits its box
// (widened into its cell or broken over lines as above, never shrunk on its
// own). A text that fits at no readable size prints the mark and leaves the
// group's size alone.
void fitTextsToBoxes(std::vector<LaidOutPage> &pages);

} // namespace platform
