#include "platform/report/report_model.h"

#include <QFontDatabase>
#include <QPageSize>

namespace platform {

QString reportFontFamily(FontFace face)
{
    // The designed forms use 宋体 (a serif) and 黑体 (a sans-serif); fonts-noto-cjk
    // supplies both styles, and the monospaced face for fixed-width texts.
    static const QStringList families = QFontDatabase::families();
    auto pick = [](std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (families.contains(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        return QStringLiteral("Noto Sans CJK SC");
    };
    switch (face) {
    case FontFace::Song: {
        static const QString song = pick({"Noto Serif CJK SC", "Noto Sans CJK SC"});
        return song;
    }
    case FontFace::Hei: {
        static const QString hei = pick({"Noto Sans CJK SC"});
        return hei;
    }
    case FontFace::Mono: {
        static const QString mono = pick({"Noto Sans Mono CJK SC", "Noto Sans CJK SC"});
        return mono;
    }
    }
    return QStringLiteral("Noto Sans CJK SC");
}

QFontMetricsF ReportFont::metrics() const
{
    // One pixel of this device is one report unit.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        return img;
    }();
    return QFontMetricsF(toQFont(), &device);
}

QFont ReportFont::toQFont() const
{
    QFont f(reportFontFamily(face));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting); // the same widths on screen, PDF and paper
    // Shaped Latin runs of the CJK fonts draw digits with alternate glyphs that
    // no character maps to, and a PDF cannot say which text such a glyph
    // stands for: "X001" would copy out as "X". Unshaped text keeps to the
    // glyphs of the character map; the fonts have no ligatures to lose.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

ReportObject ReportObject::textObject(const QString &name, const QRectF &rect, const QString &text,
                                      const ReportFont &font, Qt::Alignment alignment)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.rect = rect;
    o.text = text;
    o.font = font;
    o.alignment = alignment;
    return o;
}

ReportObject ReportObject::lineObject(const QPointF &from, const QPointF &to, double width)
{
    ReportObject o;
    o.kind = ObjectKind::Line;
    o.rect = QRectF(from, to);
    o.lineWidth = width;
    return o;
}

ReportObject ReportObject::rectObject(const QString &name, const QRectF &rect, const QColor &fill)
{
    ReportObject o;
    o.kind = ObjectKind::Rectangle;
    o.name = name;
    o.rect = rect;
    o.fill = fill;
    o.frame.sides = FrameAll;
    return o;
}

ReportObject ReportObject::pictureObject(const QString &name, const QRectF &rect)
{
    ReportObject o;
    o.kind = ObjectKind::Picture;
    o.name = name;
    o.rect = rect;
    return o;
}

ReportObject *ReportBand::object(const QString &name)
{
    for (ReportObject &o : objects)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

ReportBand *ReportPage::band(BandKind kind)
{
    for (ReportBand &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

ReportBand &ReportPage::addBand(BandKind kind, double height)
{
    ReportBand b;
    b.kind = kind;
    b.height = height;
    bands.push_back(b);
    return bands.back();
}

ReportObject *ReportPage::object(const QString &name)
{
    for (ReportBand &b : bands)
        if (ReportObject *o = b.object(name))
            return o;
    return nullptr;
}

ReportPage &Report::addPage(const PageSetup &setup)
{
    ReportPage p;
    p.setup = setup;
    pages.push_back(p);
    return pages.back();
}

ReportObject *Report::object(const QString &name)
{
    for (ReportPage &p : pages)
        if (ReportObject *o = p.object(name))
            return o;
    return nullptr;
}

bool Report::setText(const QString &objectName, const QString &text)
{
    bool found = false;
    for (ReportPage &p : pages)
        for (ReportBand &b : p.bands)
            for (ReportObject &o : b.objects)
                if (o.name.compare(objectName, Qt::CaseInsensitive) == 0) {
                    o.text = text;
                    found = true;
                }
    return found;
}

void Report::showOnlyPages(const std::vector<int> &pageIndexes)
{
    for (int i = 0; i < int(pages.size()); ++i)
        pages[size_t(i)].visible = std::find(pageIndexes.begin(), pageIndexes.end(), i) != pageIndexes.end();
}

} // namespace platform
