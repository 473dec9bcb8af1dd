#pragma once

// Reading a salary print's report model in tests: objects by name, the
// unnamed rules of a band, and the texts of a laid-out page.
#include "platform/report/report_layout.h"
#include "platform/report/report_model.h"

#include <QString>
#include <vector>

namespace salary_report_reading {

inline platform::ReportBand &band(platform::Report &report, platform::BandKind kind)
{
    platform::ReportBand *b = report.pages.at(0).band(kind);
    if (!b)
        throw std::runtime_error("no such band");
    return *b;
}

// The object of that name in the band; throws when there is none.
inline const platform::ReportObject &named(platform::ReportBand &b, const QString &name)
{
    const platform::ReportObject *o = b.object(name);
    if (!o)
        throw std::runtime_error(("no object " + name).toStdString());
    return *o;
}

inline bool isRule(const platform::ReportObject &o)
{
    return o.kind == platform::ObjectKind::Rectangle && o.frame.sides == platform::FrameLeft;
}

// Lefts of the unnamed rules of the band, in the order they were added.
inline std::vector<double> ruleLefts(const platform::ReportBand &b)
{
    std::vector<double> lefts;
    for (const platform::ReportObject &o : b.objects)
        if (isRule(o) && o.name.isEmpty())
            lefts.push_back(o.rect.left());
    return lefts;
}

// The unnamed text objects of the band.
inline std::vector<const platform::ReportObject *> unnamedTexts(const platform::ReportBand &b)
{
    std::vector<const platform::ReportObject *> found;
    for (const platform::ReportObject &o : b.objects)
        if (o.kind == platform::ObjectKind::Text && o.name.isEmpty())
            found.push_back(&o);
    return found;
}

// The text of the first object of that name on the page, or "<none>".
inline QString textOf(const platform::LaidOutPage &page, const QString &name)
{
    const platform::PlacedObject *o = page.find(name);
    return o ? o->text : QStringLiteral("<none>");
}

inline QStringList textsOf(const platform::LaidOutPage &page, const QString &name)
{
    QStringList texts;
    for (const platform::PlacedObject *o : page.findAll(name))
        texts << o->text;
    return texts;
}

} // namespace salary_report_reading
