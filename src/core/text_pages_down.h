#pragma once

#include "core/text_sheet_parts.h"

#include <QList>
#include <QStringList>

// The lines of a text table on its pages down, `perPage` lines a page: the
// index of each line printed, page by page. Every line is printed once, in
// order, except a section's heading, which is printed again at the top of
// each further page the section goes on to. A section that does not fit in
// what is left of a page starts the next one, unless it is longer than a
// page; such a section starts where its heading and first row still fit. A
// rule stays with the row above it; an empty line at the top of a page is
// left out.
QList<QList<qsizetype>> textPagesDown(const QStringList &lines, const TextSheetParts &parts, qsizetype perPage);
