/*
 * Reads report templates from JSON into a Report, and turns a TemplateRequest into a filled report
 * and its preview. loadReportTemplate reads the file, and parseReportTemplate checks the format
 * marker before walking pages, bands and objects through pageOf, objectOf and their small
 * converters. Those converters throw FormatError on an unknown band kind, object type or paper.
 * parseReportTemplate catches the throw in one place, discards the half-built report and returns a
 * message naming the file. prepareTemplateReport loads the template, restricts its pages, writes
 * texts and pictures into named objects and binds the five sources; previewTemplateReport then
 * lays the result out and opens it.
 */
#include "platform/report/report_template.h"

#include "platform/ui/dialogs.h"
#include "platform/report/report_preview.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {

// Thrown by the converters below and caught only in parseReportTemplate, which adds the file name
// to the message.
struct FormatError {
    QString message;
};

BandKind bandKindOf(const QString &name)
{
    static const QHash<QString, BandKind> kinds = {
        {QStringLiteral("pageheader"), BandKind::PageHeader},   {QStringLiteral("title"), BandKind::Title},
        {QStringLiteral("columnheader"), BandKind::ColumnHeader}, {QStringLiteral("groupheader"), BandKind::GroupHeader},
        {QStringLiteral("detail"), BandKind::Detail},           {QStringLiteral("groupfooter"), BandKind::GroupFooter},
        {QStringLiteral("summary"), BandKind::Summary},         {QStringLiteral("pagefooter"), BandKind::PageFooter},
        {QStringLiteral("overlay"), BandKind::Overlay},
    };
    // Matched after lowercasing, so "Detail" and "DETAIL" both give the detail band; an empty or
    // unknown name throws.
    auto it = kinds.constFind(name.toLower());
    if (it == kinds.constEnd())
        throw FormatError{QStringLiteral("unknown band kind \"%1\"").arg(name)};
    return *it;
}

Qt::Alignment alignmentOf(const QJsonObject &o)
{
    Qt::Alignment a;
    // Missing or unrecognised values fall back to left and vertically centred; for example,
    // "align": "middle" gives left.
    const QString h = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
    a |= h == QLatin1String("center") ? Qt::AlignHCenter : h == QLatin1String("right") ? Qt::AlignRight : Qt::AlignLeft;
    const QString v = o.value(QLatin1String("valign")).toString(QStringLiteral("center"));
    a |= v == QLatin1String("top") ? Qt::AlignTop : v == QLatin1String("bottom") ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

int frameSidesOf(const QJsonValue &v)
{
    // true means all four sides and false means none.
    if (v.isBool())
        return v.toBool() ? FrameAll : FrameNone;
    const QString s = v.toString().toLower();
    if (s == QLatin1String("all"))
        return FrameAll;
    int sides = FrameNone;
    // Each letter anywhere in the string adds a side, so "tb" gives top and bottom, and "lr" gives
    // left and right.
    if (s.contains(QLatin1Char('l'))) sides |= FrameLeft;
    if (s.contains(QLatin1Char('t'))) sides |= FrameTop;
    if (s.contains(QLatin1Char('r'))) sides |= FrameRight;
    if (s.contains(QLatin1Char('b'))) sides |= FrameBottom;
    return sides;
}

ReportObject objectOf(const QJsonObject &j)
{
    ReportObject o;
    // A missing type means text, and the type is lowercased, so "Rect" is accepted.
    const QString type = j.value(QLatin1String("type")).toString(QStringLiteral("text")).toLower();
    if (type == QLatin1String("text"))
        o.kind = ObjectKind::Text;
    else if (type == QLatin1String("picture"))
        o.kind = ObjectKind::Picture;
    else if (type == QLatin1String("line"))
        o.kind = ObjectKind::Line;
    else if (type == QLatin1String("rect"))
        o.kind = ObjectKind::Rectangle;
    else
        throw FormatError{QStringLiteral("unknown object type \"%1\"").arg(type)};
    o.name = j.value(QLatin1String("name")).toString();
    // Missing coordinates read as 0, so an object without x, y, w and h becomes an empty rect at
    // 0, 0.
    o.rect = QRectF(j.value(QLatin1String("x")).toDouble(), j.value(QLatin1String("y")).toDouble(),
                    j.value(QLatin1String("w")).toDouble(), j.value(QLatin1String("h")).toDouble());
    o.text = j.value(QLatin1String("text")).toString();
    const QString face = j.value(QLatin1String("font")).toString(QStringLiteral("song")).toLower();
    o.font.face = face == QLatin1String("hei") ? FontFace::Hei : face == QLatin1String("mono") ? FontFace::Mono : FontFace::Song;
    // Defaults: 9 points, padding 2, frame width and line width 1, aspect ratio kept, and visible.
    o.font.pointSize = j.value(QLatin1String("size")).toDouble(9);
    o.font.bold = j.value(QLatin1String("bold")).toBool();
    o.font.italic = j.value(QLatin1String("italic")).toBool();
    o.font.underline = j.value(QLatin1String("underline")).toBool();
    o.alignment = alignmentOf(j);
    o.wordWrap = j.value(QLatin1String("wrap")).toBool();
    o.mask = j.value(QLatin1String("mask")).toString();
    o.literal = j.value(QLatin1String("literal")).toBool();
    o.padding = j.value(QLatin1String("padding")).toDouble(2);
    o.stretch = j.value(QLatin1String("stretch")).toBool();
    // Without a frame key, a rect object is framed on all sides and every other object has no
    // frame.
    o.frame.sides = j.contains(QLatin1String("frame")) ? frameSidesOf(j.value(QLatin1String("frame")))
                                                      : (o.kind == ObjectKind::Rectangle ? FrameAll : FrameNone);
    o.frame.width = j.value(QLatin1String("frameWidth")).toDouble(1);
    // A fill is set only when the key is present. The renderer paints only a valid colour, so a
    // string that names no colour draws no fill.
    if (j.contains(QLatin1String("fill")))
        o.fill = QColor(j.value(QLatin1String("fill")).toString());
    o.lineWidth = j.value(QLatin1String("lineWidth")).toDouble(1);
    o.pictureFile = j.value(QLatin1String("file")).toString();
    o.pictureField = j.value(QLatin1String("field")).toString();
    o.keepAspect = j.value(QLatin1String("keepAspect")).toBool(true);
    o.visible = j.value(QLatin1String("visible")).toBool(true);
    return o;
}

ReportPage pageOf(const QJsonObject &j)
{
    ReportPage page;
    page.caption = j.value(QLatin1String("caption")).toString();
    // Uppercased before comparing, so "a3" works; a missing value means A4, and any other value
    // throws.
    const QString paper = j.value(QLatin1String("paper")).toString(QStringLiteral("A4")).toUpper();
    if (paper == QLatin1String("A4"))
        page.setup.paper = PaperSize::A4;
    else if (paper == QLatin1String("A3"))
        page.setup.paper = PaperSize::A3;
    else if (paper == QLatin1String("B4"))
        page.setup.paper = PaperSize::B4;
    else
        throw FormatError{QStringLiteral("unknown paper \"%1\"").arg(paper)};
    // Only the exact lowercase "landscape" turns the page; "Landscape" stays portrait.
    page.setup.orientation = j.value(QLatin1String("orientation")).toString() == QLatin1String("landscape")
        ? Orientation::Landscape
        : Orientation::Portrait;
    const QJsonArray m = j.value(QLatin1String("margins")).toArray();
    // Margins are read only from an array of exactly four numbers, in the order left, top, right,
    // bottom; otherwise the page keeps its default margins.
    if (m.size() == 4)
        page.setup.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
    for (const QJsonValue &bv : j.value(QLatin1String("bands")).toArray()) {
        const QJsonObject b = bv.toObject();
        ReportBand band;
        band.kind = bandKindOf(b.value(QLatin1String("kind")).toString());
        band.height = b.value(QLatin1String("height")).toDouble();
        band.source = b.value(QLatin1String("source")).toString();
        band.printIfEmpty = b.value(QLatin1String("printIfEmpty")).toBool();
        band.newPageAfter = b.value(QLatin1String("newPageAfter")).toBool();
        band.stretch = b.value(QLatin1String("stretch")).toBool();
        band.groupExpression = b.value(QLatin1String("group")).toString();
        // Printing on the first and last page defaults to true, while the other band flags default
        // to false.
        band.printOnFirstPage = b.value(QLatin1String("onFirstPage")).toBool(true);
        band.printOnLastPage = b.value(QLatin1String("onLastPage")).toBool(true);
        for (const QJsonValue &ov : b.value(QLatin1String("objects")).toArray())
            band.objects.push_back(objectOf(ov.toObject()));
        page.bands.push_back(std::move(band));
    }
    return page;
}

} // namespace

QString templateSourceName(int k)
{
    // Used by prepareTemplateReport to name the five bound sources, with k running from 1 to 5.
    return QStringLiteral("frDBDataSet%1").arg(k);
}

TemplateLoadResult parseReportTemplate(const QByteArray &json, const QString &fileName)
{
    TemplateLoadResult result;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A JSON array parses but is rejected here too. The message carries the parser's error text
    // and byte offset.
    if (doc.isNull() || !doc.isObject()) {
        result.error = QStringLiteral("报表模板文件“%1”无法读取：%2（位置 %3）")
                           .arg(fileName, parseError.errorString())
                           .arg(parseError.offset);
        return result;
    }
    const QJsonObject root = doc.object();
    // Any JSON object without this format marker is refused before its pages are read.
    if (root.value(QLatin1String("format")).toString() != QLatin1String("calvento-report-template")) {
        result.error = QStringLiteral("报表模板文件“%1”不是本程序的报表模板。").arg(fileName);
        return result;
    }
    try {
        const QJsonArray pages = root.value(QLatin1String("pages")).toArray();
        for (int i = 0; i < pages.size(); ++i) {
            const QJsonObject p = pages[i].toObject();
            // An optional page key must equal the page's position: a page at index 2 labelled 3
            // throws. A non-integer page value reads as -1 and also throws.
            if (p.contains(QLatin1String("page")) && p.value(QLatin1String("page")).toInt(-1) != i)
                throw FormatError{QStringLiteral("page %1 stands at position %2").arg(p.value(QLatin1String("page")).toInt()).arg(i)};
            result.report.pages.push_back(pageOf(p));
        }
    } catch (const FormatError &e) {
        // A failure on any page discards all pages parsed so far, so the result holds either the
        // whole template or nothing.
        result.report = Report();
        result.error = QStringLiteral("报表模板文件“%1”有错误：%2").arg(fileName, e.message);
        return result;
    }
    result.ok = true;
    return result;
}

TemplateLoadResult loadReportTemplate(const QString &fileName)
{
    QFile file(fileName);
    // A missing file and a file that cannot be opened get separate messages; both leave ok false.
    if (!file.exists()) {
        TemplateLoadResult r;
        r.error = QStringLiteral("找不到报表模板文件“%1”。").arg(fileName);
        return r;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        TemplateLoadResult r;
        r.error = QStringLiteral("报表模板文件“%1”无法打开：%2").arg(fileName, file.errorString());
        return r;
    }
    return parseReportTemplate(file.readAll(), fileName);
}

PreparedReport prepareTemplateReport(const TemplateRequest &request)
{
    PreparedReport prepared;
    TemplateLoadResult loaded = loadReportTemplate(request.templateFile);
    if (!loaded.ok) {
        prepared.error = loaded.error;
        return prepared;
    }
    Report &report = loaded.report;
    report.title = request.title;
    // Pages are restricted before names are filled, so the company name below reaches only pages
    // that remain visible.
    report.showOnlyPages(request.pages);

    // Sets every object with this name, compared without case, on one page or, when onlyPage is
    // -1, on all pages. It also marks each one literal so it prints as given; when nothing
    // matches, nothing changes.
    auto setLiteral = [&report](const QString &name, const QString &text, int onlyPage) {
        for (int i = 0; i < int(report.pages.size()); ++i) {
            if (onlyPage >= 0 && i != onlyPage)
                continue;
            for (ReportBand &b : report.pages[size_t(i)].bands)
                for (ReportObject &o : b.objects)
                    if (o.name.compare(name, Qt::CaseInsensitive) == 0) {
                        o.text = text;
                        o.literal = true;
                    }
        }
    };
    if (request.companyName) {
        // Each visible page i gets the company name in the object named with its index; for
        // example, page 0 fills MM_companyName0.
        for (int i = 0; i < int(report.pages.size()); ++i)
            if (report.pages[size_t(i)].visible)
                setLiteral(QStringLiteral("MM_companyName%1").arg(i), *request.companyName, i);
    }
    // Texts are applied after the company name, so a text keyed to the same object name overrides
    // it.
    for (auto it = request.texts.constBegin(); it != request.texts.constEnd(); ++it)
        setLiteral(it.key(), it.value(), -1);
    // Only picture objects take a file; a text object with the same name is left alone.
    for (auto it = request.pictures.constBegin(); it != request.pictures.constEnd(); ++it)
        for (ReportPage &p : report.pages)
            for (ReportBand &b : p.bands)
                for (ReportObject &o : b.objects)
                    if (o.kind == ObjectKind::Picture && o.name.compare(it.key(), Qt::CaseInsensitive) == 0)
                        o.pictureFile = it.value();
    // The five request sources are bound in order to the names from templateSourceName 1 to 5.
    for (int k = 1; k <= 5; ++k)
        prepared.data.bind(templateSourceName(k), request.sources[size_t(k - 1)]);
    prepared.report = std::move(report);
    prepared.ok = true;
    return prepared;
}

ReportPreviewWindow *previewTemplateReport(const TemplateRequest &request)
{
    const PreparedReport prepared = prepareTemplateReport(request);
    if (!prepared.ok) {
        // A caller-supplied failure text replaces the error naming the file, and only in that case
        // is the caller's caption used.
        if (!request.failureText.isEmpty())
            notice(request.failureCaption, request.failureText, DialogIcon::Error);
        else
            notice(QStringLiteral("错误"), prepared.error, DialogIcon::Error);
        return nullptr;
    }
    // The layout is computed here from the prepared report and its data, and the preview opens
    // with no parent.
    return showReportPreview(prepared.layout());
}

} // namespace platform
