#pragma once

#include <QFont>
#include <QStringList>

class QPagedPaintDevice;

// Prints a fixed-width text (places counted as in gbkByteWidth: a Chinese
// character two, a Latin letter one; the font one in which a Chinese
// character is two places wide) on the device's pages without losing a
// character, inside margins of at least 10 mm.
//
// The text's columns are the runs of places between the blanks that all the
// lines of its table share; the table is what follows the first rule line
// ("-----"), the whole text when it has none. The lines above the first rule
// (title, maker and date) and the rules themselves do not decide where
// columns part. The columns are planned as the list prints plan theirs
// (planColumns): the text keeps its size when it fits the width, is made
// smaller to fit it, and, where it would get smaller than the readable
// minimum, goes on over pages across at that size. The first columns of the
// table's caption line that name the employee ("员工编号", "员工姓名", ...)
// are printed again at the left of every page across (the title lines leave
// them blank there); a column wider than a page is parted between two
// characters. The pages across follow each other, each with every line from
// the top. False when the device cannot be painted on.
bool printFixedWidthText(const QStringList &lines, const QFont &font, QPagedPaintDevice *device);
