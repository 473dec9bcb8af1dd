#include "core/text_sheet_parts.h"

#include <algorithm>

namespace {

bool isWritten(const QString &line)
{
    return !line.trimmed().isEmpty() && !isTextRule(line);
}

// The heading ends with the caption line and the rule right under it.
TextSection withCaption(qsizetype start, qsizetype end, qsizetype caption, const QStringList &lines)
{
    const qsizetype under = caption + 1;
    return {start, end, caption, under < end && isTextRule(lines[under]) ? under + 1 : under};
}

// The sections of the lines [start, end): pay slips when its first written
// line comes again, each starting with that line or the rule above it;
// otherwise one section whose caption line is the line above the first
// rule that stands under a written line.
void addSections(const QStringList &lines, qsizetype start, qsizetype end, QList<TextSection> &sections)
{
    qsizetype anchor = start;
    while (anchor < end && !isWritten(lines[anchor]))
        ++anchor;
    if (anchor == end) {
        sections.append({start, end, -1, start});
        return;
    }
    QList<qsizetype> captions{anchor};
    for (qsizetype i = anchor + 1; i < end; ++i)
        if (lines[i] == lines[anchor])
            captions.append(i);
    if (captions.size() > 1) {
        qsizetype from = start;
        for (qsizetype k = 0; k < captions.size(); ++k) {
            qsizetype to = end;
            if (k + 1 < captions.size()) {
                const qsizetype next = captions[k + 1];
                to = isTextRule(lines[next - 1]) && next - 1 > captions[k] ? next - 1 : next;
            }
            sections.append(withCaption(from, to, captions[k], lines));
            from = to;
        }
        return;
    }
    for (qsizetype i = anchor + 1; i < end; ++i)
        if (isTextRule(lines[i]) && isWritten(lines[i - 1])) {
            sections.append(withCaption(start, end, i - 1, lines));
            return;
        }
    sections.append(withCaption(start, end, anchor, lines));
}

} // namespace

bool isTextRule(const QString &line)
{
    const QString text = line.trimmed();
    if (text.size() < 2 || !QStringLiteral("-=_").contains(text.front()))
        return false;
    return std::all_of(text.begin(), text.end(), [&text](QChar c) { return c == text.front(); });
}

TextSheetParts textSheetParts(const QStringList &lines)
{
    TextSheetParts parts;
    const auto firstRule = std::find_if(lines.begin(), lines.end(), isTextRule);
    parts.titleLines = firstRule - lines.begin();
    if (firstRule == lines.end())
        return parts;

    // The people of a ledger: an empty line (not a row of blank cells) before each.
    qsizetype lastWritten = lines.size() - 1;
    while (lastWritten > parts.titleLines && lines[lastWritten].isEmpty())
        --lastWritten;
    qsizetype start = parts.titleLines;
    for (qsizetype i = start + 1; i < lastWritten; ++i)
        if (lines[i].isEmpty() && !lines[i - 1].isEmpty()) {
            addSections(lines, start, i, parts.sections);
            start = i;
        }
    addSections(lines, start, lines.size(), parts.sections);
    return parts;
}

const TextSection *TextSheetParts::sectionOf(qsizetype line) const
{
    for (const TextSection &section : sections)
        if (line >= section.start && line < section.end)
            return &section;
    return nullptr;
}

bool TextSheetParts::isBlockTitle(const QStringList &lines, qsizetype line) const
{
    const TextSection *section = sectionOf(line);
    return section && line < section->caption && isWritten(lines[line]);
}

QList<qsizetype> TextSheetParts::tableLines(const QStringList &lines) const
{
    QList<qsizetype> out;
    for (const TextSection &section : sections)
        for (qsizetype i = std::max(section.start, section.caption); i < section.end; ++i)
            if (isWritten(lines[i]))
                out.append(i);
    return out;
}

qsizetype TextSheetParts::firstCaption() const
{
    return sections.isEmpty() ? -1 : sections.front().caption;
}
