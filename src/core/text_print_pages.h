#pragma once

#include <QFont>
#include <QStringList>

class QPagedPaintDevice;

// Prints a fixed-width text (places counted as in gbkByteWidth: a Chinese
// character two, a Latin letter one; the font one in which a Chinese
// character is two places wide) on the device's pages without losing a
// character, inside margins of at least 10 mm.
//
// Across, the text's columns are planned as the list prints plan theirs
// (planTextPagesAcross): the text keeps its size, is made smaller to fit the
// width, or goes on over pages across at the readable minimum, each page
// across starting with the columns that name the rows. Down, the title
// lines stand at the top of the first page, a section's heading (the
// captions and their rules) at the top of every page it goes on to, and a
// pay slip or a person's ledger that fits a page is not parted from its
// heading (textPagesDown). Every page ends with "第N页/共M页", counted over
// all pages in the order printed: the pages down of the first page across,
// then those of the next. False when the device cannot be painted on.
bool printFixedWidthText(const QStringList &lines, const QFont &font, QPagedPaintDevice *device);
