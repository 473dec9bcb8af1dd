/*
 * Splits a fixed-width text into columns and plans which places of each line print on each page
 * across. Each line is measured in places, and the blank places shared by the table lines decide
 * where columns start. namingColumns picks the leading columns to repeat, and a column too wide
 * for a page is cut where no character straddles the cut. The widths go to planColumns, whose
 * pages of column indices become runs of adjacent places that sliceTextRun later cuts each line
 * by.
 */
#include "core/text_pages_across.h"

#include "platform/report/column_plan.h"
#include "platform/report/grid_columns.h"
#include "platform/text/gbk.h"

#include <algorithm>
#include <utility>

namespace {

// Where each character of the line starts and ends, in places.
struct Placed {
    int from;
    int to;
    bool blank;
};

// A surrogate pair counts as one character, so it is measured whole and `i` skips its low half;
// `blank` marks a space so the column scan can ignore it.
QList<Placed> placedCharacters(const QString &line)
{
    QList<Placed> placed;
    int at = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        qsizetype length = 1;
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
            length = 2;
        const int width = platform::gbkByteWidth(line.mid(i, length));
        placed.append({at, at + width, line[i] == u' '});
        at += width;
        i += length - 1;
    }
    return placed;
}

struct Columns {
    QList<int> starts; // the place each column starts at; the last ends at `width`
    int width = 0;
    // Indices into `starts` of the naming columns; always the leading columns 0 through k, so
    // columns inserted by parting fall to their right.
    QList<int> repeated;
};

// A place of the column [from, to) to part it at, at most `limit` places
// after `from`: one where no line has a character across it, when there is.
int partingPlace(const QList<QList<Placed>> &lines, int from, int limit)
{
    // Tries the farthest allowed place first, back toward `from`: from 20 with limit 10 tries 30
    // down to 21. When every place is straddled it cuts at 30 anyway, and a limit below 1 still
    // advances one place.
    const int last = from + std::max(limit, 1);
    for (int place = last; place > from; --place) {
        const auto across = [place](const Placed &c) { return c.from < place && c.to > place; };
        const bool clean = std::none_of(lines.begin(), lines.end(), [&across](const QList<Placed> &line) {
            return std::any_of(line.begin(), line.end(), across);
        });
        if (clean)
            return place;
    }
    return last;
}

int columnEnd(const QList<int> &starts, int width, int column)
{
    return column + 1 < starts.size() ? starts[column + 1] : width;
}

double widthOf(const Columns &columns, int column)
{
    return columnEnd(columns.starts, columns.width, column) - columns.starts[column];
}

QString cellText(const QString &line, const QList<int> &starts, int width, int column)
{
    return sliceTextRun(line, {starts[column], columnEnd(starts, width, column), false}).text.trimmed();
}

// Every value a figure, and not the running number 1, 2, 3… of the rows.
bool holdsAmounts(const QStringList &values)
{
    // Examples: "1","2","3" is a running number and fails; "1","5" or "","1" pass, since an empty
    // value ends the running check; all-empty values fail, as `any` stays false.
    bool any = false;
    bool running = true;
    int expected = 1;
    for (const QString &value : values) {
        if (value.isEmpty()) {
            running = false;
            continue;
        }
        if (!platform::isFigureText(value))
            return false;
        any = true;
        running = running && value == QString::number(expected++);
    }
    return any && !running;
}

} // namespace

TextPrintSlice sliceTextRun(const QString &line, const TextPrintRun &run)
{
    TextPrintSlice slice;
    qsizetype first = -1;
    qsizetype end = 0;
    qsizetype index = 0;
    for (const Placed &c : placedCharacters(line)) {
        const qsizetype length = c.to - c.from == 2 && line[index].isHighSurrogate() ? 2 : 1;
        // A character belongs to the run when its end lies in (from, to]: one at places 9..11
        // falls in run [10,20) with offset -1, drawn one place left of the run's edge.
        if (c.to > run.from && c.to <= run.to) {
            if (first < 0) {
                first = index;
                slice.offset = c.from - run.from;
            }
            end = index + length;
        }
        index += length;
    }
    if (first >= 0)
        slice.text = line.mid(first, end - first);
    return slice;
}

QList<int> namingColumns(const QStringList &lines, const TextSheetParts &parts, const QList<int> &starts, int width)
{
    const qsizetype captionLine = parts.firstCaption();
    if (captionLine < 0)
        return {};
    QList<qsizetype> rows;
    for (qsizetype i : parts.tableLines(lines)) {
        const TextSection *section = parts.sectionOf(i);
        // Captions, and lines repeating the first caption as pay slips do, are not counted as
        // values.
        if (i != section->caption && lines[i] != lines[captionLine])
            rows.append(i);
    }
    int lastEmployee = -1;
    int leading = 0; // the columns before the first of amounts
    for (; leading < starts.size(); ++leading) {
        const bool employee = platform::isEmployeeCaption(cellText(lines[captionLine], starts, width, leading));
        if (employee)
            lastEmployee = leading;
        QStringList values;
        for (qsizetype i : std::as_const(rows))
            values.append(cellText(lines[i], starts, width, leading));
        if (!employee && holdsAmounts(values))
            break;
    }
    QList<int> naming;
    // Through the last employee column; with none, column 0 alone, or nothing when column 0 itself
    // held amounts and `leading` stayed 0.
    for (int column = 0; column <= std::max(lastEmployee, leading > 0 ? 0 : -1); ++column)
        naming.append(column);
    return naming;
}

TextPagesAcross planTextPagesAcross(const QStringList &lines, const TextSheetParts &parts, double printablePlaces,
                                    double minimumScale)
{
    QList<QList<Placed>> placed;
    int width = 0;
    for (const QString &line : lines) {
        placed.append(placedCharacters(line));
        if (!placed.back().isEmpty())
            width = std::max(width, placed.back().back().to);
    }

    // Without a table, the whole text decides where columns part.
    QList<qsizetype> table = parts.tableLines(lines);
    if (parts.sections.isEmpty())
        for (qsizetype i = 0; i < lines.size(); ++i)
            table.append(i);
    QList<bool> taken(width, false);
    for (qsizetype i : std::as_const(table))
        for (const Placed &c : placed[i])
            if (!c.blank)
                std::fill(taken.begin() + c.from, taken.begin() + c.to, true);
    Columns columns;
    columns.width = width;
    columns.starts.append(0);
    // A column starts at each blank place that follows a taken one, so it is its leading gap plus
    // its text: "ab  cd" gives starts 0 and 2, columns [0,2) and [2,6).
    for (int place = 1; place < width; ++place)
        if (!taken[place] && taken[place - 1])
            columns.starts.append(place);
    columns.repeated = namingColumns(lines, parts, columns.starts, width);

    // Over pages across, a column wider than a page's room is parted; the
    // repeated columns stay when they leave the page half its room.
    const double scale = std::clamp(minimumScale, 0.01, 1.0);
    // How many natural places a page holds at the smallest scale; only text wider than this needs
    // pages across.
    const double room = printablePlaces / scale;
    if (width > room) {
        double repeatedWidth = 0;
        for (int column : std::as_const(columns.repeated))
            repeatedWidth += widthOf(columns, column);
        if (repeatedWidth > room / 2) {
            columns.repeated.clear();
            repeatedWidth = 0;
        }
        const int limit = std::max(1, int(room - repeatedWidth));
        // Room 100 with repeated columns 30 wide gives limit 70; a column [40,190) is cut at or
        // before 110, and the loop then reaches the new column [110,190), still over 70, and cuts
        // it again.
        for (int column = 0; column < columns.starts.size(); ++column) {
            if (columns.repeated.contains(column) || widthOf(columns, column) <= limit)
                continue;
            columns.starts.insert(column + 1, partingPlace(placed, columns.starts[column], limit));
        }
    }

    QList<double> widths;
    for (int column = 0; column < columns.starts.size(); ++column)
        widths.append(widthOf(columns, column));
    const platform::ColumnPlan plan = platform::planColumns(widths, printablePlaces, minimumScale, columns.repeated);

    TextPagesAcross out;
    out.scale = plan.scale;
    for (qsizetype page = 0; page < plan.pages.size(); ++page) {
        QList<TextPrintRun> runs;
        for (int column : plan.pages[page]) {
            const int from = columns.starts[column];
            const int to = from + int(widths[column]);
            // On the first page the naming columns print in their own place, so they are flagged
            // repeated only later.
            const bool repeated = page > 0 && columns.repeated.contains(column);
            if (!runs.isEmpty() && runs.back().to == from && runs.back().repeated == repeated)
                runs.back().to = to;
            else
                runs.append({from, to, repeated});
        }
        out.pages.append(runs);
    }
    return out;
}
