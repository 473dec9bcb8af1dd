/*
 * Turns a report's pages and their data into printed pages with every object at its paper position
 * and its text evaluated. layoutReport runs one PageLayouter per visible template page, carrying
 * the page number from one to the next. run() walks the detail rows. Each placeBand call evaluates
 * a band's objects against an ExpressionScope, stretches the band for wrapped text, and breaks to
 * a new page when the band does not fit above the page footer. startPage and finishPage add the
 * overlays and headers at the top of each page and the footer at the bottom. Once every page
 * exists and the page count is known, the total-pages marker is replaced and texts are fitted to
 * their boxes.
 */
#include "platform/report/report_layout.h"

#include "platform/clock.h"
#include "platform/report/report_expression.h"
#include "platform/report/text_fit.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>

namespace platform {

namespace {

// Marker written wherever the total page count is asked for; layoutReport swaps it for the real
// count after the last page is laid out.
const QString kTotalPagesMark = QStringLiteral("\x01TP\x01");

class PageLayouter {
public:
    PageLayouter(const ReportPage &page, int pageIndex, const ReportData &data, LaidOutReport &out)
        : m_page(page), m_pageIndex(pageIndex), m_data(data), m_out(out)
    {
        // Only the first band of each kind is used and later duplicates are ignored; every overlay
        // band is kept.
        for (const ReportBand &b : page.bands) {
            if (b.kind == BandKind::Overlay)
                m_overlays.push_back(&b);
            else if (!m_bands.contains(int(b.kind)))
                m_bands.insert(int(b.kind), &b);
        }
        // All placement happens inside this printable rectangle, and band objects are offset by
        // its left edge.
        m_area = page.setup.printableRect();
    }

    void run()
    {
        const ReportBand *detail = band(BandKind::Detail);
        // Without a detail band, the empty data set still gives every scope a valid current
        // source.
        const DataSet &rows = detail ? m_data.source(detail->source) : m_empty;
        m_source = &rows;
        m_inDetail = detail != nullptr;
        startPage();
        if (detail) {
            const int count = rows.rowCount();
            std::vector<int> all(size_t(std::max(count, 0)));
            for (int i = 0; i < count; ++i)
                all[size_t(i)] = i;
            // An empty source prints the detail band once with row -1 only when printIfEmpty is
            // set; otherwise no detail band is printed.
            if (count == 0 && detail->printIfEmpty) {
                placeBand(*detail, -1, {});
            } else {
                runRows(*detail, count, all);
            }
            m_inDetail = false;
            // The summary sees every row for Sum() and the last row for field values; with no rows
            // it gets row -1.
            if (const ReportBand *summary = band(BandKind::Summary))
                placeBand(*summary, count > 0 ? count - 1 : -1, all);
        } else {
            m_inDetail = false;
            if (const ReportBand *summary = band(BandKind::Summary))
                placeBand(*summary, -1, {});
        }
        // true lets the footer honour printOnLastPage on the final page.
        finishPage(true);
    }

private:
    const ReportBand *band(BandKind kind) const { return m_bands.value(int(kind), nullptr); }

    void runRows(const ReportBand &detail, int count, const std::vector<int> &all)
    {
        const ReportBand *groupHeader = band(BandKind::GroupHeader);
        const ReportBand *groupFooter = band(BandKind::GroupFooter);
        // Grouping needs both a group header and a non-blank expression; a group footer alone is
        // never printed.
        const bool grouped = groupHeader && !groupHeader->groupExpression.trimmed().isEmpty();
        std::vector<int> groupRows;
        QString groupValue;
        for (int row = 0; row < count; ++row) {
            if (grouped) {
                ExpressionScope scope = scopeFor(row, all);
                const ExpressionResult r = evaluateExpression(groupHeader->groupExpression, scope);
                // A failing expression reads as empty text, so consecutive failing rows stay in
                // one group.
                const QString value = r.ok ? displayText(r.value, {}) : QString();
                // With values A, A, B: a header prints at row 0; before row 2 a footer prints with
                // rows {0,1}; then a header prints at row 2, and the final footer covers {2}.
                if (row == 0 || value != groupValue) {
                    if (row > 0 && groupFooter)
                        placeBand(*groupFooter, row - 1, groupRows);
                    groupRows.clear();
                    groupValue = value;
                    placeBand(*groupHeader, row, {});
                }
                groupRows.push_back(row);
            }
            // The 1-based row number is set before the band is placed, so "line#" in the detail
            // reads its own row.
            m_rowNumber = row + 1;
            placeBand(detail, row, {});
            // This is recorded after placing, so when placeBand broke to a new page, the row
            // counts toward the new page's footer sums.
            m_pageRows.push_back(row);
            // No break after the last row, so no empty trailing page is made.
            if (detail.newPageAfter && row + 1 < count) {
                finishPage(false);
                startPage();
            }
        }
        if (grouped && groupFooter && count > 0)
            placeBand(*groupFooter, count - 1, groupRows);
        (void)all;
    }

    ExpressionScope scopeFor(int row, const std::vector<int> &aggregate) const
    {
        ExpressionScope scope;
        scope.data = &m_data;
        scope.current = m_source;
        scope.row = row;
        scope.aggregateRows = aggregate;
        scope.unknownNamesEmpty = true;
        scope.variables.insert(QStringLiteral("_rm_page"), m_pageNumber);
        scope.variables.insert(QStringLiteral("page#"), m_pageNumber);
        // The total is unknown while laying out, so the marker is printed and replaced later.
        scope.variables.insert(QStringLiteral("_rm_totalpages"), kTotalPagesMark);
        scope.variables.insert(QStringLiteral("totalpages#"), kTotalPagesMark);
        scope.variables.insert(QStringLiteral("_rowno"), m_rowNumber);
        scope.variables.insert(QStringLiteral("line#"), m_rowNumber);
        scope.variables.insert(QStringLiteral("date"), Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
        scope.variables.insert(QStringLiteral("_rm_title"), m_out.title);
        return scope;
    }

    QString textOf(const ReportObject &o, const ExpressionScope &scope) const
    {
        // Literal texts skip expression evaluation; only the page fields are replaced.
        if (o.literal)
            return replacePageFields(o.text, QString::number(m_pageNumber), kTotalPagesMark);
        return evaluateText(o.text, scope, o.mask);
    }

    PlacedObject place(const ReportObject &o, BandKind kind, const QPointF &origin, const ExpressionScope &scope) const
    {
        PlacedObject p;
        p.kind = o.kind;
        p.name = o.name;
        p.band = kind;
        p.rect = o.rect.translated(origin);
        p.font = o.font;
        p.alignment = o.alignment;
        p.wordWrap = o.wordWrap;
        p.padding = o.padding;
        p.frame = o.frame;
        p.fill = o.fill;
        p.lineWidth = o.lineWidth;
        p.lineColor = o.lineColor;
        p.keepAspect = o.keepAspect;
        p.stretch = o.stretch;
        p.fitGroup = o.fitGroup;
        if (o.kind == ObjectKind::Text) {
            p.text = textOf(o, scope);
        } else if (o.kind == ObjectKind::Picture) {
            // An image is taken from the row's BLOB field first, then from the file, and then from
            // the fixed image.
            if (!o.pictureField.isEmpty() && scope.current) {
                const QVariant v = scope.current->value(scope.row, o.pictureField);
                if (v.typeId() == QMetaType::QByteArray)
                    p.image.loadFromData(v.toByteArray());
            }
            if (p.image.isNull() && !o.pictureFile.isEmpty() && QFile::exists(o.pictureFile))
                p.image.load(o.pictureFile);
            if (p.image.isNull())
                p.image = o.image;
        }
        return p;
    }

    // Places a band at the cursor, moving to a new page first when it does
    // not fit above the page footer.
    void placeBand(const ReportBand &b, int row, const std::vector<int> &aggregate)
    {
        ExpressionScope scope = scopeFor(row, aggregate);
        // The page footer's Sum() covers only the rows placed on the current page.
        if (b.kind == BandKind::PageFooter)
            scope.aggregateRows = m_pageRows;
        std::vector<PlacedObject> placed;
        placed.reserve(b.objects.size());
        for (const ReportObject &o : b.objects)
            if (o.visible)
                placed.push_back(place(o, b.kind, QPointF(0, 0), scope));

        double extra = 0;
        // Extra height is the largest shortfall of any wrapped text in a stretching band, or of a
        // stretching object. Example: a box 20 high with padding 2 whose text needs 30 requires
        // 34, so extra is 14.
        for (size_t i = 0; i < placed.size(); ++i) {
            const PlacedObject &p = placed[i];
            if (p.kind != ObjectKind::Text || !p.wordWrap || !(b.stretch || p.stretch))
                continue;
            const double needed = measureTextHeight(p.text, p.font, p.rect.width() - 2 * p.padding, true) + 2 * p.padding;
            extra = std::max(extra, needed - p.rect.height());
        }
        const double height = b.height + extra;
        if (extra > 0)
            for (PlacedObject &p : placed)
                if (p.rect.bottom() >= b.height - 0.5)
                    p.rect.setBottom(p.rect.bottom() + extra);

        // A break happens only when the page already holds content, so a band taller than the page
        // is placed anyway instead of breaking again and again; the 0.01 absorbs rounding.
        if (b.kind != BandKind::PageFooter && m_y + height > bottomLimit() + 0.01 && m_contentOnPage) {
            finishPage(false);
            startPage();
            // The objects are evaluated again because the page number in their texts changed; the
            // stretch computed earlier is reused.
            scope = scopeFor(row, aggregate); // the page number changed
            placed.clear();
            for (const ReportObject &o : b.objects)
                if (o.visible)
                    placed.push_back(place(o, b.kind, QPointF(0, 0), scope));
            if (extra > 0)
                for (PlacedObject &p : placed)
                    if (p.rect.bottom() >= b.height - 0.5)
                        p.rect.setBottom(p.rect.bottom() + extra);
        }
        // The page footer is pinned to the bottom of the printable area and does not move the
        // cursor.
        const double top = b.kind == BandKind::PageFooter ? m_area.bottom() - b.height : m_y;
        for (PlacedObject &p : placed) {
            p.rect.translate(m_area.left(), top);
            m_current.objects.push_back(std::move(p));
        }
        m_current.bands.push_back(PlacedBand{b.kind, top, height, row});
        if (b.kind != BandKind::PageFooter)
            m_y += height;
        // Page headers, titles and column headers do not count as content, so a page holding only
        // them is never broken away from.
        if (b.kind == BandKind::Detail || b.kind == BandKind::Summary || b.kind == BandKind::GroupHeader
            || b.kind == BandKind::GroupFooter)
            m_contentOnPage = true;
    }

    double bottomLimit() const
    {
        const ReportBand *footer = band(BandKind::PageFooter);
        // The footer's height is reserved even on a last page whose footer is suppressed.
        return m_area.bottom() - (footer ? footer->height : 0);
    }

    void startPage()
    {
        // The number rises before the headers are placed, so they print the new page's number.
        ++m_pageNumber;
        m_current = LaidOutPage();
        m_current.setup = m_page.setup;
        m_current.sourcePage = m_pageIndex;
        m_pageRows.clear();
        m_contentOnPage = false;
        m_y = m_area.top();
        ExpressionScope scope = scopeFor(-1, {});
        for (const ReportBand *overlay : m_overlays)
            for (const ReportObject &o : overlay->objects)
                if (o.visible)
                    m_current.objects.push_back(place(o, BandKind::Overlay, QPointF(0, 0), scope));
        // The title prints only on this layouter's first page, and the page header is skipped
        // there unless printOnFirstPage is set.
        const bool firstOfPage = !m_started;
        m_started = true;
        if (const ReportBand *header = band(BandKind::PageHeader))
            if (!firstOfPage || header->printOnFirstPage)
                placeBand(*header, firstRow(), {});
        if (firstOfPage)
            if (const ReportBand *title = band(BandKind::Title))
                placeBand(*title, firstRow(), {});
        // Column headers repeat only while detail rows are being placed, not when the summary
        // spills onto a new page.
        if (m_inDetail)
            if (const ReportBand *columns = band(BandKind::ColumnHeader))
                placeBand(*columns, firstRow(), {});
    }

    // Headers and titles evaluate fields against the first row, or row -1 when the source is
    // empty.
    int firstRow() const { return m_source && m_source->rowCount() > 0 ? 0 : -1; }

    void finishPage(bool last)
    {
        if (const ReportBand *footer = band(BandKind::PageFooter))
            if (!last || footer->printOnLastPage)
                placeBand(*footer, -1, m_pageRows);
        m_out.pages.push_back(std::move(m_current));
        // The moved-from page is reset so that nothing of it is reused.
        m_current = LaidOutPage();
    }

public:
    // Public so layoutReport can seed it and read it back, keeping numbering continuous across
    // template pages.
    int m_pageNumber = 0; // continues across the pages of the report

private:
    const ReportPage &m_page;
    int m_pageIndex;
    const ReportData &m_data;
    LaidOutReport &m_out;
    QHash<int, const ReportBand *> m_bands;
    std::vector<const ReportBand *> m_overlays;
    QRectF m_area;
    DataSet m_empty;
    const DataSet *m_source = nullptr;
    LaidOutPage m_current;
    std::vector<int> m_pageRows;
    double m_y = 0;
    int m_rowNumber = 0;
    bool m_inDetail = false;
    bool m_started = false;
    bool m_contentOnPage = false;
};

} // namespace

// Empty text measures one line height. The width is clamped to at least 1, and a 1e6-high box
// keeps the height from being limited.
double measureTextHeight(const QString &text, const ReportFont &font, double width, bool wordWrap)
{
    const QFontMetricsF fm = font.metrics();
    if (text.isEmpty())
        return fm.height();
    const int flags = wordWrap ? Qt::TextWordWrap : 0;
    return fm.boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), flags, text).height();
}

LaidOutReport layoutReport(const Report &report, const ReportData &data)
{
    LaidOutReport out;
    out.title = report.title;
    // Carried from layouter to layouter so printed page numbers continue across template pages.
    int pageNumber = 0;
    for (int i = 0; i < int(report.pages.size()); ++i) {
        const ReportPage &page = report.pages[size_t(i)];
        if (!page.visible)
            continue;
        PageLayouter layouter(page, i, data, out);
        layouter.m_pageNumber = pageNumber;
        layouter.run();
        pageNumber = layouter.m_pageNumber;
    }
    // Every object's text is searched, which is harmless for non-text objects because they have
    // none.
    const QString total = QString::number(out.pageCount());
    for (LaidOutPage &p : out.pages)
        for (PlacedObject &o : p.objects)
            o.text.replace(kTotalPagesMark, total);
    // Fitting runs after the totals are substituted, so the final texts are measured.
    fitTextsToBoxes(out.pages);
    return out;
}

// First match in drawing order, compared regardless of case.
const PlacedObject *LaidOutPage::find(const QString &name) const
{
    for (const PlacedObject &o : objects)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

std::vector<const PlacedObject *> LaidOutPage::findAll(const QString &name) const
{
    std::vector<const PlacedObject *> found;
    for (const PlacedObject &o : objects)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0)
            found.push_back(&o);
    return found;
}

// Unlike find, this comparison is exact and case-sensitive.
const PlacedObject *LaidOutPage::findText(const QString &text) const
{
    for (const PlacedObject &o : objects)
        if (o.kind == ObjectKind::Text && o.text == text)
            return &o;
    return nullptr;
}

QStringList LaidOutPage::texts() const
{
    QStringList list;
    for (const PlacedObject &o : objects)
        if (o.kind == ObjectKind::Text)
            list << o.text;
    return list;
}

std::vector<const PlacedBand *> LaidOutPage::bandsOf(BandKind kind) const
{
    std::vector<const PlacedBand *> found;
    for (const PlacedBand &b : bands)
        if (b.kind == kind)
            found.push_back(&b);
    return found;
}

} // namespace platform
