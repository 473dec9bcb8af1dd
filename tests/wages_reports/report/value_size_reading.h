#pragma once

// Reading back the size of a print's values: the texts of the objects of the
// given names, as the layout gives them and as poppler reads them from the
// PDF at their places.
#include "platform/report/report_layout.h"

#include "support/report_pdf_reading.h"

#include <QStringList>
#include <algorithm>
#include <set>
#include <vector>

namespace value_size_reading {

struct ReadSizes {
    std::vector<double> heights; // of every word of every value
    QStringList unread;          // values of which the PDF holds no word at their place

    // How much the tallest word of a value stands above the lowest one: no more
    // than rounding when every value prints in one size.
    double spread() const
    {
        if (heights.empty())
            return 0;
        const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
        return *high - *low;
    }
    double tallest() const { return heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end()); }
};

// The values: the texts printed by the objects of those names.
inline std::vector<std::pair<int, const platform::PlacedObject *>> values(const platform::LaidOutReport &report,
                                                                          const QStringList &names)
{
    std::vector<std::pair<int, const platform::PlacedObject *>> found;
    for (int p = 0; p < report.pageCount(); ++p)
        for (const platform::PlacedObject &o : report.pages[size_t(p)].objects)
            if (o.kind == platform::ObjectKind::Text && names.contains(o.name) && !o.text.trimmed().isEmpty())
                found.emplace_back(p, &o);
    return found;
}

// The sizes the layout gives the values.
inline std::set<double> laidOutSizes(const platform::LaidOutReport &report, const QStringList &names)
{
    std::set<double> sizes;
    for (const auto &[page, o] : values(report, names))
        sizes.insert(o->font.pointSize);
    return sizes;
}

// The heights at which the PDF prints the values.
inline ReadSizes read(const platform::LaidOutReport &report, const QStringList &names,
                      const std::vector<report_pdf_reading::PdfWord> &words)
{
    ReadSizes read;
    for (const auto &[page, o] : values(report, names)) {
        const std::vector<double> heights = report_pdf_reading::wordHeightsIn(words, page, o->rect);
        if (heights.empty())
            read.unread << o->text;
        read.heights.insert(read.heights.end(), heights.begin(), heights.end());
    }
    return read;
}

} // namespace value_size_reading
