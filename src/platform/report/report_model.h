#pragma once

#include "platform/page_setup.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace platform {

// "宋体" and "黑体" of the designed forms; both are drawn with the installed CJK
// font (see reportFontFamily).
enum class FontFace { Song, Hei, Mono };

struct ReportFont {
    FontFace face = FontFace::Song;
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    QFont toQFont() const;
    // The font's metrics in report units (measured on a 96-dpi device).
    QFontMetricsF metrics() const;
    bool operator==(const ReportFont &) const = default;
};

QString reportFontFamily(FontFace face);

enum FrameSide : int { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct Frame {
    int sides = FrameNone;
    double width = 1;
    QColor color = Qt::black;
    bool operator==(const Frame &) const = default;
};

enum class ObjectKind { Text, Picture, Line, Rectangle };

// One positioned object of a band. A text holds literal text with expressions
// in square brackets: "姓名：[sName]", "[MyFrFormatfloat_f([fItem1])]",
// "第[_Rm_Page]页/共[_Rm_TotalPages]页".
struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect; // relative to the band's top-left (overlay objects: to the paper's)
    bool visible = true;

    // Text
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QString mask;              // number mask for numeric expression values ("0.00")
    bool literal = false;      // print the text as it is; only the page-number fields are replaced
    double padding = 2;        // inner space between frame and text
    bool stretch = false;      // grows with its wrapped text (detail bands)
    // Texts naming the same group print at one size over the whole report:
    // the largest at which each of them fits its box (see text_fit.h).
    QString fitGroup;

    // Text and rectangle
    Frame frame;
    QColor fill;               // invalid: transparent

    // Line: from rect.topLeft() to rect.bottomRight(); rectangle: rect
    double lineWidth = 1;
    QColor lineColor = Qt::black;

    // Picture: a fixed image, a file, or a BLOB field of the band's source
    QImage image;
    QString pictureFile;
    QString pictureField;
    bool keepAspect = true;

    static ReportObject textObject(const QString &name, const QRectF &rect, const QString &text,
                                   const ReportFont &font = {},
                                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    static ReportObject lineObject(const QPointF &from, const QPointF &to, double width = 1);
    static ReportObject rectObject(const QString &name, const QRectF &rect, const QColor &fill = {});
    static ReportObject pictureObject(const QString &name, const QRectF &rect);
};

enum class BandKind {
    PageHeader,   // top of every page
    Title,        // once, on the first page, below the page header
    ColumnHeader, // above the detail rows, repeated on every page they reach
    GroupHeader,  // when the group expression changes
    Detail,       // once per row of its source
    GroupFooter,  // after each group; Sum() covers the group's rows
    Summary,      // once after the last row; Sum() covers every row
    PageFooter,   // bottom of every page; Sum() covers the page's rows
    Overlay,      // objects at paper positions, drawn on every page
};

struct ReportBand {
    BandKind kind = BandKind::Detail;
    double height = 20;
    QString source;              // data set name of a Detail band ("frDBDataSet1")
    bool printIfEmpty = false;   // Detail: print once with empty fields when there is no row
    bool newPageAfter = false;   // Detail: every row on a page of its own
    bool stretch = false;        // grows to the tallest wrapped text object
    QString groupExpression;     // GroupHeader: a new group starts when its value changes
    bool printOnFirstPage = true;  // PageHeader
    bool printOnLastPage = true;   // PageFooter
    std::vector<ReportObject> objects;

    ReportObject *object(const QString &name);
    ReportObject &add(const ReportObject &object)
    {
        objects.push_back(object);
        return objects.back();
    }
};

// One page of a template or of a report built in code. When laid out it gives
// one or more printed pages.
struct ReportPage {
    QString caption; // what the page prints, for people reading the template
    PageSetup setup;
    bool visible = true;
    std::vector<ReportBand> bands;

    ReportBand *band(BandKind kind);
    ReportBand &addBand(BandKind kind, double height);
    ReportObject *object(const QString &name);
};

class DataSet;

struct Report {
    QString title; // caption of the preview and name of the print job
    std::vector<ReportPage> pages;

    ReportPage &addPage(const PageSetup &setup = {});
    ReportObject *object(const QString &name); // first object of that name on any page
    // Sets the text of every object of that name; false when there is none.
    bool setText(const QString &objectName, const QString &text);
    // Shows only the pages whose index is listed.
    void showOnlyPages(const std::vector<int> &pageIndexes);
};

} // namespace platform
