#include "core/text_pages_down.h"

#include <algorithm>

namespace {

class PagesDown {
public:
    PagesDown(const QStringList &lines, qsizetype perPage) : m_lines(lines), m_perPage(std::max<qsizetype>(perPage, 1))
    {
        m_pages.append(QList<qsizetype>());
    }

    qsizetype room() const { return m_perPage - m_pages.back().size(); }
    bool atTop() const { return m_pages.back().isEmpty(); }
    qsizetype perPage() const { return m_perPage; }

    void turn()
    {
        if (!atTop())
            m_pages.append(QList<qsizetype>());
    }

    void place(qsizetype line)
    {
        if (room() == 0)
            m_pages.append(QList<qsizetype>());
        if (atTop() && m_lines[line].isEmpty())
            return;
        m_pages.back().append(line);
    }

    void place(const QList<qsizetype> &lines)
    {
        for (qsizetype line : lines)
            place(line);
    }

    QList<QList<qsizetype>> pages() const { return m_pages; }

private:
    const QStringList &m_lines;
    qsizetype m_perPage;
    QList<QList<qsizetype>> m_pages;
};

QList<qsizetype> range(qsizetype from, qsizetype to)
{
    QList<qsizetype> out;
    for (qsizetype i = from; i < to; ++i)
        out.append(i);
    return out;
}

// The lines printed from `lines` at the top of a page: without the empty lines it starts with.
qsizetype sizeAtTop(const QStringList &text, const QList<qsizetype> &lines)
{
    qsizetype empty = 0;
    while (empty < lines.size() && text[lines[empty]].isEmpty())
        ++empty;
    return lines.size() - empty;
}

// The rows of a section's body, each with the rules under it.
QList<QList<qsizetype>> bodyRows(const QStringList &lines, const TextSection &section)
{
    QList<QList<qsizetype>> rows;
    for (qsizetype i = section.headingEnd; i < section.end; ++i) {
        if (rows.isEmpty() || !isTextRule(lines[i]))
            rows.append(QList<qsizetype>());
        rows.back().append(i);
    }
    return rows;
}

} // namespace

QList<QList<qsizetype>> textPagesDown(const QStringList &lines, const TextSheetParts &parts, qsizetype perPage)
{
    PagesDown pages(lines, perPage);
    pages.place(range(0, parts.titleLines));
    for (const TextSection &section : parts.sections) {
        const QList<qsizetype> heading = range(section.start, section.headingEnd);
        const QList<QList<qsizetype>> rows = bodyRows(lines, section);
        const qsizetype length = sizeAtTop(lines, range(section.start, section.end));
        const qsizetype headingAtTop = sizeAtTop(lines, heading);
        const qsizetype firstRow = rows.isEmpty() ? 0 : rows.front().size();
        // Not fitting what is left of the page: the next page, when the
        // section fits a page or when not even its heading and first row fit here.
        if (!pages.atTop() && section.end - section.start > pages.room()
            && (length <= pages.perPage() || heading.size() + firstRow > pages.room()))
            pages.turn();
        pages.place(heading);
        for (const QList<qsizetype> &row : rows) {
            if (row.size() > pages.room() && !pages.atTop()) {
                pages.turn();
                if (headingAtTop + row.size() <= pages.perPage())
                    pages.place(heading);
            }
            pages.place(row);
        }
    }
    return pages.pages();
}
