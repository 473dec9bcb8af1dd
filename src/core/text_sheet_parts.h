#pragma once

#include <QList>
#include <QStringList>

// The parts of a fixed-width text table as the text prints write it, told
// from the text alone (the user may have edited it in the preview):
//
// - the title lines: everything above the first rule line ("-----"), the
//   whole text when it has none;
// - the sections below: the table of a list, a salary sheet or a ledger
//   department is one section; pay slips are one section each, every one
//   starting with the same caption line (with the rule above it); the
//   people of a ledger are one section each, parted by an empty line;
// - each section's heading: its lines down to its caption line and the rule
//   under it (the rule above the captions, a person's "编号/姓名" line). A
//   caption line is the line above the first rule that stands under a
//   written line, or the line each section repeats.
struct TextSection {
    qsizetype start = 0;
    qsizetype end = 0;        // one past its last line
    qsizetype caption = -1;   // its caption line; -1: it has none
    qsizetype headingEnd = 0; // one past its heading's last line

    bool operator==(const TextSection &) const = default;
};

struct TextSheetParts {
    qsizetype titleLines = 0;
    QList<TextSection> sections;

    // The section the line stands in; nullptr for a title line.
    const TextSection *sectionOf(qsizetype line) const;
    // A written line of a heading above its caption line, such as a person's
    // "编号/姓名" line of a ledger.
    bool isBlockTitle(const QStringList &lines, qsizetype line) const;
    // The lines whose words stand in the table's columns: caption lines and
    // rows, not the titles, block titles, rules or empty lines.
    QList<qsizetype> tableLines(const QStringList &lines) const;
    // The first section's caption line; -1 when there is none.
    qsizetype firstCaption() const;
};

// A line of one character repeated, such as the rules of the text tables.
bool isTextRule(const QString &line);

TextSheetParts textSheetParts(const QStringList &lines);
