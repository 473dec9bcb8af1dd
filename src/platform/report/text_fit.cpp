#include "platform/report/text_fit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kShrinkStep = 0.5;
// Space kept between a widened text and the rule or text next to it.
constexpr double kCellGap = 2;
// Space kept between broken lines and the frame edge or text above or below.
constexpr double kLineGap = 0.5;
// Rounding of measured widths.
constexpr double kTolerance = 0.01;

double innerWidth(const PlacedObject &o) { return o.rect.width() - 2 * o.padding; }

bool fitsWidth(const QString &text, const ReportFont &font, double width)
{
    return measureTextWidth(text, font) <= width + kTolerance;
}

bool overlapsLine(const QRectF &r, double top, double bottom)
{
    return r.top() < bottom && r.bottom() > top;
}

// The room left and right of a text box that nothing else drawn on its line
// takes: the nearest vertical rule, frame edge or other text on each side.
struct CellRoom {
    double left;
    double right;
};

CellRoom cellRoom(const LaidOutPage &page, const PlacedObject &box)
{
    const QRectF paper(QPointF(0, 0), page.setup.paperSize());
    CellRoom room{paper.left() + page.setup.margins.left(), paper.right() - page.setup.margins.right()};
    const double middle = box.rect.center().y();
    const double top = middle - 1;
    const double bottom = middle + 1;
    // An edge left of the box's middle bounds it on the left, even one inside
    // the box: a rule may stand on the box's last unit.
    const double centre = box.rect.center().x();
    auto edge = [&](double x) {
        if (x <= centre)
            room.left = std::max(room.left, x + kCellGap);
        else
            room.right = std::min(room.right, x - kCellGap);
    };
    for (const PlacedObject &o : page.objects) {
        if (&o == &box || !overlapsLine(o.rect, top, bottom))
            continue;
        switch (o.kind) {
        case ObjectKind::Text:
            if (o.text.trimmed().isEmpty())
                break;
            if (o.rect.center().x() <= centre)
                edge(o.rect.right());
            else
                edge(o.rect.left());
            break;
        case ObjectKind::Rectangle:
        case ObjectKind::Picture:
            if (o.frame.sides & FrameLeft)
                edge(o.rect.left());
            if (o.frame.sides & FrameRight)
                edge(o.rect.right());
            if (o.kind == ObjectKind::Picture && !o.image.isNull())
                edge(o.rect.center().x() <= centre ? o.rect.right() : o.rect.left());
            break;
        case ObjectKind::Line:
            if (std::abs(o.rect.left() - o.rect.right()) < kTolerance)
                edge(o.rect.left());
            break;
        }
    }
    return room;
}

// A box drawn over a rule or text of its own line ends a unit before it, so
// that a text made to fit is struck through by no rule.
void keepClearOfRulesInside(PlacedObject &box, const CellRoom &room)
{
    const double left = std::max(box.rect.left(), room.left - kCellGap + 1);
    const double right = std::min(box.rect.right(), room.right + kCellGap - 1);
    if (right - left > 2 * box.padding + 1) {
        box.rect.setLeft(left);
        box.rect.setRight(right);
    }
}

// Widens the box to hold `width` of text, growing away from the side its text
// is aligned to; false when its cell has not that much room.
bool widenInCell(PlacedObject &box, const CellRoom &room, double width)
{
    const double needed = width + 2 * box.padding - box.rect.width();
    if (needed <= 0)
        return true;
    const double spareLeft = std::max(box.rect.left() - room.left, 0.0);
    const double spareRight = std::max(room.right - box.rect.right(), 0.0);
    if (spareLeft + spareRight + kTolerance < needed)
        return false;
    const Qt::Alignment horizontal = box.alignment & Qt::AlignHorizontal_Mask;
    double left = 0;
    if (horizontal & Qt::AlignRight)
        left = std::min(needed, spareLeft);
    else if (horizontal & Qt::AlignHCenter)
        left = std::clamp(needed / 2, needed - spareRight, spareLeft);
    else
        left = std::max(needed - spareRight, 0.0);
    box.rect.setLeft(box.rect.left() - left);
    box.rect.setRight(box.rect.right() + (needed - left));
    return true;
}

// The room above and below a text box up to the nearest frame edge, line or
// other text over its width.
struct LineRoom {
    double top;
    double bottom;
};

LineRoom lineRoom(const LaidOutPage &page, const PlacedObject &box)
{
    const QRectF paper(QPointF(0, 0), page.setup.paperSize());
    LineRoom room{paper.top() + page.setup.margins.top(), paper.bottom() - page.setup.margins.bottom()};
    const double middle = box.rect.center().y();
    auto edge = [&](double y) {
        if (y <= middle)
            room.top = std::max(room.top, y + kLineGap);
        else
            room.bottom = std::min(room.bottom, y - kLineGap);
    };
    for (const PlacedObject &o : page.objects) {
        if (&o == &box || o.rect.right() <= box.rect.left() + 0.5 || o.rect.left() >= box.rect.right() - 0.5)
            continue;
        switch (o.kind) {
        case ObjectKind::Text: {
            if (o.text.trimmed().isEmpty())
                break;
            // Its glyphs, not its box: a text box is one character cell high.
            const double half = o.font.pointSize * kReportUnitsPerInch / 72 / 2;
            if (o.rect.center().y() + half <= middle)
                edge(o.rect.center().y() + half);
            else if (o.rect.center().y() - half >= middle)
                edge(o.rect.center().y() - half);
            break;
        }
        case ObjectKind::Rectangle:
        case ObjectKind::Picture:
            if (o.frame.sides & FrameTop)
                edge(o.rect.top());
            if (o.frame.sides & FrameBottom)
                edge(o.rect.bottom());
            break;
        case ObjectKind::Line:
            if (std::abs(o.rect.top() - o.rect.bottom()) < kTolerance)
                edge(o.rect.top());
            break;
        }
    }
    return room;
}

// An amount (digits with a sign, separators, a decimal point or a percent
// sign) is never broken over lines: its parts would read as two numbers. A
// run of fifteen or more bare digits is an identifier, an ID card or bank
// account number, which reads as well in two parts; no amount is that long.
bool isAmount(const QString &text)
{
    static const QRegularExpression amount(QStringLiteral("^\\s*[-+]?[\\d,]*(\\.\\d*)?%?\\s*$"));
    static const QRegularExpression identifier(QStringLiteral("^\\s*\\d{15,}\\s*$"));
    static const QRegularExpression digit(QStringLiteral("\\d"));
    return text.contains(digit) && amount.match(text).hasMatch() && !identifier.match(text).hasMatch();
}

// The text broken into lines no wider than `width`, a line ending before the
// character that would not fit.
QStringList breakIntoLines(const QString &text, const ReportFont &font, double width)
{
    QStringList lines;
    QString line;
    for (const QChar c : text) {
        if (!line.isEmpty() && measureTextWidth(line + c, font) > width + kTolerance) {
            lines << line;
            line.clear();
        }
        line += c;
    }
    lines << line;
    return lines;
}

// The distance between the lines of a broken text: the font's size, which
// holds a line of Chinese characters, closer than the font's own spacing.
double fittedLineHeight(const ReportFont &font) { return font.pointSize * kReportUnitsPerInch / 72; }

// Breaks the text over the lines its cell has room for, widened into the
// cell's empty width, at the largest size from its own down to `smallest`.
bool wrapInCell(const LaidOutPage &page, PlacedObject &box, const ReportFont &original, double smallest)
{
    if (isAmount(box.text) || box.text.contains(QLatin1Char('\n')))
        return false;
    const CellRoom across = cellRoom(page, box);
    const LineRoom down = lineRoom(page, box);
    const double width = across.right - across.left - 2 * box.padding;
    const double height = down.bottom - down.top - 2 * box.padding;
    ReportFont font = original;
    for (; font.pointSize >= smallest - kTolerance; font.pointSize -= kShrinkStep) {
        const QStringList lines = breakIntoLines(box.text, font, width);
        const double lineHeight = fittedLineHeight(font);
        if (lines.size() < 2 || double(lines.size()) * lineHeight > height + kTolerance)
            continue;
        double widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, measureTextWidth(line, font));
        widenInCell(box, across, widest);
        const double needed = double(lines.size()) * lineHeight + 2 * box.padding;
        if (needed > box.rect.height()) {
            const double top = std::clamp(box.rect.center().y() - needed / 2, down.top, down.bottom - needed);
            box.rect.setTop(top);
            box.rect.setHeight(needed);
        }
        box.text = lines.join(QLatin1Char('\n'));
        box.font = font;
        box.fittedLineHeight = lineHeight;
        return true;
    }
    return false;
}

// How a text is made to fit: shrunk down to the readable minimum first, or
// kept at its font's size, only widened into its cell or broken over lines.
enum class Sizing { Shrink, Fixed };

void fitText(const LaidOutPage &page, PlacedObject &box, Sizing sizing)
{
    if (box.kind != ObjectKind::Text || box.wordWrap || box.text.isEmpty() || innerWidth(box) <= 0)
        return;
    if (textFitsBox(box))
        return;
    // A framed or filled box is its own cell.
    const bool ownCell = box.frame.sides != FrameNone || box.fill.isValid();
    if (!ownCell)
        keepClearOfRulesInside(box, cellRoom(page, box));
    const ReportFont original = box.font;
    ReportFont font = box.font;
    const double smallest = sizing == Sizing::Fixed ? font.pointSize : std::min(font.pointSize, kMinimumReadablePointSize);
    while (font.pointSize - kShrinkStep >= smallest - kTolerance && !fitsWidth(box.text, font, innerWidth(box)))
        font.pointSize -= kShrinkStep;
    box.font = font;
    if (fitsWidth(box.text, font, innerWidth(box)))
        return;
    if (!ownCell && widenInCell(box, cellRoom(page, box), measureTextWidth(box.text, font)))
        return;
    if (!ownCell && wrapInCell(page, box, original, smallest))
        return;
    for (const QString &mark : {textTooWideMark(), QStringLiteral("#")}) {
        box.text = mark;
        if (fitsWidth(mark, font, innerWidth(box)))
            return;
    }
    box.text.clear();
}

QString unbroken(QString text) { return text.remove(QLatin1Char('\n')); }

// Whether the box's text fits whole at the size, by the steps of a text kept
// at its size; the box is left as it was.
bool fitsAtSize(const LaidOutPage &page, PlacedObject &box, double pointSize)
{
    const PlacedObject before = box;
    box.font.pointSize = pointSize;
    fitText(page, box, Sizing::Fixed);
    const bool whole = unbroken(box.text) == unbroken(before.text);
    box = before;
    return whole;
}

// The largest size, from the box's own down to the readable minimum, at
// which its text fits whole; 0 when it fits at none.
double largestFittingSize(const LaidOutPage &page, PlacedObject &box)
{
    if (box.kind != ObjectKind::Text || box.wordWrap || box.text.isEmpty() || innerWidth(box) <= 0 || textFitsBox(box))
        return box.font.pointSize;
    const double smallest = std::min(box.font.pointSize, kMinimumReadablePointSize);
    for (double size = box.font.pointSize; size >= smallest - kTolerance; size -= kShrinkStep)
        if (fitsAtSize(page, box, size))
            return size;
    return 0;
}

} // namespace

QString textTooWideMark() { return QStringLiteral("###"); }

double measureTextWidth(const QString &text, const ReportFont &font)
{
    const QFontMetricsF fm = font.metrics();
    double widest = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

bool textFitsBox(const PlacedObject &object)
{
    return fitsWidth(object.text, object.font, innerWidth(object));
}

void fitTextsToBoxes(LaidOutPage &page)
{
    for (PlacedObject &o : page.objects)
        fitText(page, o, Sizing::Shrink);
}

void fitTextsToBoxes(std::vector<LaidOutPage> &pages)
{
    QHash<QString, double> groupSize;
    for (LaidOutPage &page : pages)
        for (PlacedObject &o : page.objects) {
            if (o.fitGroup.isEmpty() || o.kind != ObjectKind::Text)
                continue;
            const double size = largestFittingSize(page, o);
            if (size <= 0)
                continue; // it prints the mark at any size
            const auto known = groupSize.constFind(o.fitGroup);
            groupSize.insert(o.fitGroup, known == groupSize.constEnd() ? size : std::min(*known, size));
        }
    for (LaidOutPage &page : pages)
        for (PlacedObject &o : page.objects) {
            const auto size = groupSize.constFind(o.fitGroup);
            if (o.fitGroup.isEmpty() || size == groupSize.constEnd()) {
                fitText(page, o, Sizing::Shrink);
                continue;
            }
            o.font.pointSize = *size;
            // A text that its neighbours, fitted before it, left too little
            // room at the group's size is still shrunk rather than marked.
            const PlacedObject before = o;
            fitText(page, o, Sizing::Fixed);
            if (unbroken(o.text) != unbroken(before.text)) {
                o = before;
                fitText(page, o, Sizing::Shrink);
            }
        }
}

} // namespace platform
