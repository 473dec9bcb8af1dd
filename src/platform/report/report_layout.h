#pragma once

#include "platform/report/report_data.h"
#include "platform/report/report_model.h"

#include <QString>
#include <vector>

namespace platform {

// An object at its place on a printed page: paper coordinates in report
// units, its text already evaluated.
struct PlacedObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    BandKind band = BandKind::Detail;
    QRectF rect;
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    // Lines broken to fit the box: the text's lines stand this far apart,
    // one under the other; 0 draws the text as the font spaces it.
    double fittedLineHeight = 0;
    double padding = 2;
    Frame frame;
    QColor fill;
    double lineWidth = 1;
    QColor lineColor = Qt::black;
    QImage image;
    bool keepAspect = true;
    bool stretch = false;
    QString fitGroup; // see ReportObject::fitGroup
};

struct PlacedBand {
    BandKind kind = BandKind::Detail;
    double top = 0; // paper coordinates
    double height = 0;
    int row = -1;   // Detail: the row of its source
};

struct LaidOutPage {
    PageSetup setup;
    int sourcePage = 0; // index of the report page it comes from
    std::vector<PlacedBand> bands;
    std::vector<PlacedObject> objects;

    const PlacedObject *find(const QString &name) const;
    std::vector<const PlacedObject *> findAll(const QString &name) const;
    const PlacedObject *findText(const QString &text) const; // first text object with this exact text
    QStringList texts() const;                                // every text in drawing order
    std::vector<const PlacedBand *> bandsOf(BandKind kind) const;
};

struct LaidOutReport {
    QString title;
    std::vector<LaidOutPage> pages;
    int pageCount() const { return int(pages.size()); }
};

// Lays out every visible page of the report with its data: bands placed down
// the page, breaking to a new page where the next band does not fit above the
// page footer, the column header repeated, sums computed, and the page
// numbers filled in once the page count is known.
LaidOutReport layoutReport(const Report &report, const ReportData &data);

// Height in report units that the text needs at the given width.
double measureTextHeight(const QString &text, const ReportFont &font, double width, bool wordWrap);

} // namespace platform
