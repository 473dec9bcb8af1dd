#include "payroll/formats/template_expansion.h"

#include "platform/text/gbk.h"

namespace payroll {

namespace {

const QString kBegin = QStringLiteral("[<begin>]");
const QString kEnd = QStringLiteral("[<end>]");
const QString kEnter = QStringLiteral("[<ENTER>]");
const QString kTokenStart = QStringLiteral("[(");
const QString kTokenEnd = QStringLiteral(")]");

int markerLine(const QStringList &lines, const QString &marker)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].compare(marker, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Lines from `from` up to, not including, `to`.
QStringList slice(const QStringList &lines, int from, int to)
{
    from = qMax(from, 0);
    to = qMin(to, int(lines.size()));
    return from < to ? lines.mid(from, to - from) : QStringList();
}

} // namespace

TemplateFormatError::TemplateFormatError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

void FillTemplateField(QString &record, const QString &caption, const QString &value)
{
    const QString opening = kTokenStart + caption + QLatin1Char(',');
    const qsizetype start = record.indexOf(opening);
    if (start < 0)
        return;
    const qsizetype widthAt = start + opening.size();
    const qsizetype closing = record.indexOf(kTokenEnd, widthAt);
    if (closing < 0)
        throw TemplateFormatError(QStringLiteral("模版字段“") + record.mid(start)
                                  + QStringLiteral("”缺少结尾的“)]”"));
    const QString widthText = record.mid(widthAt, closing - widthAt);
    bool ok = false;
    const int width = widthText.trimmed().toInt(&ok);
    if (!ok)
        throw TemplateFormatError(QStringLiteral("模版字段“") + record.mid(start, closing + 2 - start)
                                  + QStringLiteral("”的宽度“") + widthText + QStringLiteral("”不是有效的整数"));
    record.replace(start, closing + 2 - start, width > 0 ? platform::padLeftToWidth(value, width) : value);
}

void ExpandTemplate(const QStringList &templateLines, QStringList &output, const SalaryListTexts &list)
{
    output.clear();
    const int begin = markerLine(templateLines, kBegin);
    const int end = markerLine(templateLines, kEnd);
    output += slice(templateLines, 0, begin);
    const QString record = end < 0 ? QString() : slice(templateLines, begin + 1, end).join(QString());
    for (const QStringList &row : list.rows) {
        QString text = record;
        if (text.contains(kTokenStart))
            for (int c = 0; c < list.captions.size(); ++c)
                FillTemplateField(text, list.captions[c], c < row.size() ? row[c] : QString());
        text.replace(kEnter, QStringLiteral("\n"), Qt::CaseInsensitive);
        output += text;
    }
    output += slice(templateLines, end + 1, int(templateLines.size()));
}

} // namespace payroll
