#include "core/text_print_pages.h"

#include "platform/report/column_plan.h"
#include "platform/report/grid_columns.h"
#include "platform/report/text_fit.h"
#include "platform/text/gbk.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Places [from, to) of every line printed side by side on a page across.
struct TextPrintRun {
    int from = 0;
    int to = 0;
    bool repeated = false; // columns printed before, again: the title lines leave it blank
};

struct TextPrintPlan {
    double scale = 1.0;                // of the text's size
    QList<QList<TextPrintRun>> across; // the runs of each page across, left to right
    qsizetype headingLines = 0;        // the title lines above the first rule
};

// The part of a line in the run: the characters that end inside it (a
// Chinese character cut by the run's left edge belongs to the run), and the
// place, counted from the run's left edge, where the first of them starts
// (-1 for such a character).
struct TextPrintSlice {
    QString text;
    int offset = 0;
};

// Millimetres between the paper's edges and the text, at least.
constexpr double kSmallestMargin = 10;

// A line of one character repeated, such as the rules of the text tables.
bool isRule(const QString &line)
{
    const QString text = line.trimmed();
    if (text.size() < 2 || !QStringLiteral("-=_").contains(text.front()))
        return false;
    return std::all_of(text.begin(), text.end(), [&text](QChar c) { return c == text.front(); });
}

// Where each character of the line starts and ends, in places.
struct Placed {
    int from;
    int to;
    bool blank;
};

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
    QList<int> repeated;
};

// A place of the column [from, to) to part it at, at most `limit` places
// after `from`: one where no line has a character across it, when there is.
int partingPlace(const QList<QList<Placed>> &lines, int from, int limit)
{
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

double widthOf(const Columns &columns, int column)
{
    const int end = column + 1 < columns.starts.size() ? columns.starts[column + 1] : columns.width;
    return end - columns.starts[column];
}

TextPrintSlice sliceTextRun(const QString &line, const TextPrintRun &run)
{
    TextPrintSlice slice;
    qsizetype first = -1;
    qsizetype end = 0;
    qsizetype index = 0;
    for (const Placed &c : placedCharacters(line)) {
        const qsizetype length = c.to - c.from == 2 && line[index].isHighSurrogate() ? 2 : 1;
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

// printablePlaces: how many places of the text's natural size the paper's
// width holds; minimumScale: the readable minimum over the natural size.
TextPrintPlan planTextPrint(const QStringList &lines, double printablePlaces, double minimumScale)
{
    QList<QList<Placed>> placed;
    int width = 0;
    for (const QString &line : lines) {
        placed.append(placedCharacters(line));
        if (!placed.back().isEmpty())
            width = std::max(width, placed.back().back().to);
    }

    // The table: the lines below the first rule, rules left out.
    qsizetype firstRule = -1;
    for (qsizetype i = 0; i < lines.size() && firstRule < 0; ++i)
        if (isRule(lines[i]))
            firstRule = i;
    QList<qsizetype> table;
    for (qsizetype i = std::max<qsizetype>(firstRule, 0); i < lines.size(); ++i)
        if (!isRule(lines[i]))
            table.append(i);

    QList<bool> taken(width, false);
    for (qsizetype i : table)
        for (const Placed &c : placed[i])
            if (!c.blank)
                std::fill(taken.begin() + c.from, taken.begin() + c.to, true);
    Columns columns;
    columns.width = width;
    columns.starts.append(0);
    for (int place = 1; place < width; ++place)
        if (!taken[place] && taken[place - 1])
            columns.starts.append(place);

    // The caption line's first columns that name the employee.
    if (firstRule >= 0 && !table.isEmpty()) {
        const QString &captions = lines[table.front()];
        for (int column = 0; column < columns.starts.size(); ++column) {
            const int from = columns.starts[column];
            const int to = from + int(widthOf(columns, column));
            if (!platform::isEmployeeCaption(sliceTextRun(captions, {from, to, false}).text.trimmed()))
                break;
            columns.repeated.append(column);
        }
    }

    // Over pages across, a column wider than a page's room is parted; the
    // repeated columns stay when they leave the page half its room.
    const double scale = std::clamp(minimumScale, 0.01, 1.0);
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

    TextPrintPlan out;
    out.scale = plan.scale;
    out.headingLines = std::max<qsizetype>(firstRule, 0);
    for (qsizetype page = 0; page < plan.pages.size(); ++page) {
        QList<TextPrintRun> runs;
        for (int column : plan.pages[page]) {
            const int from = columns.starts[column];
            const int to = from + int(widths[column]);
            const bool repeated = page > 0 && columns.repeated.contains(column);
            if (!runs.isEmpty() && runs.back().to == from && runs.back().repeated == repeated)
                runs.back().to = to;
            else
                runs.append({from, to, repeated});
        }
        out.across.append(runs);
    }
    return out;
}

} // namespace

bool printFixedWidthText(const QStringList &lines, const QFont &font, QPagedPaintDevice *device)
{
    // Unhinted, the widths grow with the size; unshaped, every digit keeps the
    // glyph of its character, so that the text copies out of a PDF.
    QFont printed = font;
    printed.setHintingPreference(QFont::PreferNoHinting);
    printed.setStyleStrategy(QFont::PreferNoShaping);
    // The width of a place, measured large for precision.
    QFont measured = printed;
    measured.setPointSizeF(100);
    const double placePerPoint = QFontMetricsF(measured, device).horizontalAdvance(u'0') / 100;
    const double natural = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    const double minimumScale = std::min(1.0, platform::kMinimumReadablePointSize / natural);

    // At least the margins of the list prints, clear of what a printer cannot reach.
    QMarginsF margins = device->pageLayout().margins(QPageLayout::Millimeter);
    margins = QMarginsF(std::max(margins.left(), kSmallestMargin), std::max(margins.top(), kSmallestMargin),
                        std::max(margins.right(), kSmallestMargin), std::max(margins.bottom(), kSmallestMargin));
    device->setPageMargins(margins, QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(device))
        return false;
    const double pageWidth = device->width();
    const double pageHeight = device->height();
    const TextPrintPlan plan = planTextPrint(lines, pageWidth / (placePerPoint * natural), minimumScale);
    printed.setPointSizeF(natural * plan.scale);
    painter.setFont(printed);
    const QFontMetricsF metrics(printed, device);
    const double place = placePerPoint * printed.pointSizeF();
    const double lineHeight = metrics.lineSpacing();
    const qsizetype perPage = std::max<qsizetype>(1, qsizetype(pageHeight / lineHeight));

    bool firstPage = true;
    for (const QList<TextPrintRun> &runs : plan.across) {
        for (qsizetype top = 0; top < std::max<qsizetype>(lines.size(), 1); top += perPage) {
            if (!firstPage && !device->newPage())
                return false;
            firstPage = false;
            for (qsizetype i = top; i < std::min(lines.size(), top + perPage); ++i) {
                const double baseline = double(i - top) * lineHeight + metrics.ascent();
                double x = 0;
                for (const TextPrintRun &run : runs) {
                    if (!(run.repeated && i < plan.headingLines)) {
                        const TextPrintSlice slice = sliceTextRun(lines[i], run);
                        if (!slice.text.trimmed().isEmpty())
                            painter.drawText(QPointF(x + slice.offset * place, baseline), slice.text);
                    }
                    x += (run.to - run.from) * place;
                }
            }
        }
    }
    return painter.end();
}
