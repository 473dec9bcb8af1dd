#include "platform/report/grid_columns.h"

#include "platform/report/text_fit.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

// Room kept beside a figure beyond its measured width: the printed glyphs may
// round a little wider than they measure.
constexpr double kFigureSlack = 1.5;
// A text column gives room to the figures down to this many characters.
const QString kNarrowestText = QStringLiteral("字字字");
// A text column holds its values on one line up to this many characters, so
// that a name of four characters is not broken.
const QString kLongestHeldText = QStringLiteral("字字字字");

// The widest run of the text that a line cannot be broken inside (a word, a
// figure, or a single Chinese character), as the text layout breaks lines.
QString widestUnbreakable(const QString &text, const ReportFont &font)
{
    QString widest;
    double widestWidth = 0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (breaks.toNextBoundary() >= 0) {
        const qsizetype end = breaks.position();
        const QString piece = text.mid(start, end - start).trimmed();
        const double width = measureTextWidth(piece, font);
        if (width > widestWidth) {
            widest = piece;
            widestWidth = width;
        }
        start = end;
    }
    return widest;
}

bool isFigureColumn(const QStringList &values)
{
    bool any = false;
    for (const QString &value : values) {
        if (value.trimmed().isEmpty())
            continue;
        if (!isFigureText(value))
            return false;
        any = true;
    }
    return any;
}

double widestValue(const QStringList &values, const ReportFont &font)
{
    double widest = 0;
    for (const QString &value : values)
        widest = std::max(widest, measureTextWidth(value.trimmed(), font));
    return widest;
}

// What a text column holds on one line whatever width it is shown in: its
// widest value when that is no wider than the longest held text, else as many
// characters as that.
QString heldOnOneLine(const QStringList &values, const ReportFont &font)
{
    QString widest;
    double widestWidth = 0;
    for (const QString &value : values) {
        const double width = measureTextWidth(value.trimmed(), font);
        if (width > widestWidth) {
            widest = value.trimmed();
            widestWidth = width;
        }
    }
    return widestWidth <= measureTextWidth(kLongestHeldText, font) ? widest : kLongestHeldText;
}

// Takes `excess` from the columns' widths above their floors, from each in
// proportion to what it can give.
void takeRoom(QList<double> &widths, const QList<double> &floors, double excess)
{
    double spare = 0;
    for (qsizetype i = 0; i < widths.size(); ++i)
        spare += std::max(widths[i] - floors[i], 0.0);
    if (spare <= 0 || excess <= 0)
        return;
    const double share = std::min(excess / spare, 1.0);
    for (qsizetype i = 0; i < widths.size(); ++i)
        widths[i] -= std::max(widths[i] - floors[i], 0.0) * share;
}

} // namespace

bool isFigureText(const QString &text)
{
    static const QRegularExpression figure(
        QStringLiteral("^\\s*(?:[-+]?(?=[\\d,.]*\\d)[\\d,]*(?:\\.\\d*)?%?|\\d{17}[Xx])\\s*$"));
    return figure.match(text).hasMatch();
}

bool isEmployeeCaption(const QString &caption)
{
    static const QStringList captions{QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("编号"),
                                      QStringLiteral("姓名")};
    return captions.contains(caption.trimmed());
}

GridColumnFit fitGridColumns(const QList<GridColumnTexts> &columns, double printableWidth, bool stretch,
                             const ReportFont &cellFont, const ReportFont &captionFont, double padding)
{
    GridColumnFit fit;
    QList<double> floors;       // a text column keeping what it holds on one line
    QList<double> narrowFloors; // a text column giving room down to three characters
    QList<int> repeated;
    // What must stand on one line in each column: its widest unbreakable
    // word, of its caption and of its cells, a figure column's values and a
    // text column's held text.
    QList<QPair<QString, QString>> unbreakable; // in the caption's font, in the cells' font
    QStringList held;                           // in the cells' font; empty for a figure column
    const double narrowestText = measureTextWidth(kNarrowestText, cellFont) + 2 * padding + kFigureSlack;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const GridColumnTexts &c = columns[i];
        const bool figure = isFigureColumn(c.values);
        QString widestWord;
        double widestWordWidth = 0;
        for (const QString &value : c.values) {
            const QString word = widestUnbreakable(value, cellFont);
            const double width = measureTextWidth(word, cellFont);
            if (width > widestWordWidth) {
                widestWord = word;
                widestWordWidth = width;
            }
        }
        unbreakable.append({widestUnbreakable(c.caption, captionFont), widestWord});
        const double shown = std::max(c.width, 1.0);
        const double smallest =
            std::max(measureTextWidth(unbreakable[i].first, captionFont), widestWordWidth) + 2 * padding + kFigureSlack;
        held << (figure ? QString() : heldOnOneLine(c.values, cellFont));
        const double holding = measureTextWidth(held[i], cellFont) + 2 * padding + kFigureSlack;
        double width = std::max(shown, smallest);
        if (figure)
            width = std::max(width, widestValue(c.values, cellFont) + 2 * padding + kFigureSlack);
        else
            width = std::max(width, holding);
        fit.widths << width;
        fit.figures << figure;
        floors << (figure ? width : std::max(smallest, std::min(width, std::max(narrowestText, holding))));
        narrowFloors << (figure ? width : std::max(smallest, std::min(shown, narrowestText)));
        if (c.repeated)
            repeated << int(i);
    }
    const double minimumScale = std::min(1.0, kMinimumReadablePointSize / std::max(cellFont.pointSize, 0.1));

    // A smaller font is not exactly as much narrower: its glyphs round to
    // their own widths. At the scale found, a column too narrow for what it
    // must hold on one line widens, and the plan is made again.
    const auto plan = [&](const QStringList &heldTexts) {
        for (int round = 0; round < 8; ++round) {
            fit.plan = planColumns(fit.widths, printableWidth, minimumScale, repeated);
            const double scale = fit.plan.scale;
            if (scale >= 1)
                break;
            ReportFont cells = cellFont;
            cells.pointSize *= scale;
            ReportFont captions = captionFont;
            captions.pointSize *= scale;
            bool widened = false;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                double text = std::max(measureTextWidth(unbreakable[i].first, captions),
                                       measureTextWidth(unbreakable[i].second, cells));
                if (fit.figures[i])
                    text = std::max(text, widestValue(columns[i].values, cells));
                else
                    text = std::max(text, measureTextWidth(heldTexts[i], cells));
                const double needed = (text + kFigureSlack) / scale + 2 * padding;
                if (needed > fit.widths[i]) {
                    fit.widths[i] = needed + kFigureSlack;
                    widened = true;
                }
            }
            if (!widened)
                break;
        }
    };

    const double used = std::accumulate(fit.widths.begin(), fit.widths.end(), 0.0);
    if (used <= printableWidth) {
        if (stretch && used > 0)
            for (double &width : fit.widths)
                width *= printableWidth / used;
        plan(held);
        return fit;
    }
    // The texts keep what they hold on one line, unless that alone sends the
    // columns over pages across: then they give room down to three
    // characters. Columns that go on over pages across have room enough: the
    // texts keep their widths then.
    const QList<double> asShown = fit.widths;
    takeRoom(fit.widths, floors, used - printableWidth);
    plan(held);
    if (fit.plan.pages.size() == 1)
        return fit;
    fit.widths = asShown;
    takeRoom(fit.widths, narrowFloors, used - printableWidth);
    if (planColumns(fit.widths, printableWidth, minimumScale, repeated).pages.size() == 1) {
        plan(QStringList(held.size(), QString()));
        return fit;
    }
    fit.widths = asShown;
    plan(held);
    return fit;
}

} // namespace platform
