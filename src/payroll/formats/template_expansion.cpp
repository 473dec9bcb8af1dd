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

// A "[(caption,width)]" token of a record: its length and width.
struct Token {
    qsizetype length = 0;
    int width = 0;
};

// Reads the token at `start`, whose opening "[(caption," is `openingSize`
// characters long. Throws TemplateFormatError for a missing ")]" or a width
// that is not a whole number.
Token readToken(const QString &record, qsizetype start, qsizetype openingSize)
{
    const qsizetype widthAt = start + openingSize;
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
    return {closing + 2 - start, width};
}

QString paddedValue(const QString &value, int width)
{
    return width > 0 ? platform::padLeftToWidth(value, width) : value;
}

// The first column not yet used in this record whose token opens at `at`
// ("[(" + caption + ","), or -1.
int columnOfTokenAt(const QString &record, qsizetype at, const QStringList &captions, const QList<bool> &used)
{
    for (int c = 0; c < captions.size(); ++c) {
        if (used[c])
            continue;
        const qsizetype captionAt = at + kTokenStart.size();
        if (QStringView(record).mid(captionAt).startsWith(captions[c])
            && record.mid(captionAt + captions[c].size(), 1) == QLatin1String(","))
            return c;
    }
    return -1;
}

// The record for one row. The record's own tokens are read left to right
// once; the row's values go in as they are, so a value that looks like a
// token or a line break is never read as one.
QString expandRecord(const QString &record, const QStringList &captions, const QStringList &row)
{
    QString text;
    QList<bool> used(captions.size(), false);
    qsizetype at = 0;
    while (at < record.size()) {
        if (QStringView(record).mid(at).startsWith(kEnter, Qt::CaseInsensitive)) {
            text += QLatin1Char('\n');
            at += kEnter.size();
            continue;
        }
        if (QStringView(record).mid(at).startsWith(kTokenStart)) {
            const int column = columnOfTokenAt(record, at, captions, used);
            if (column >= 0) {
                // Each column fills one token, so a second token of a
                // caption stays as written.
                used[column] = true;
                const Token token = readToken(record, at, kTokenStart.size() + captions[column].size() + 1);
                text += paddedValue(column < row.size() ? row[column] : QString(), token.width);
                at += token.length;
                continue;
            }
        }
        text += record[at];
        ++at;
    }
    return text;
}

} // namespace

TemplateFormatError::TemplateFormatError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

void FillTemplateField(QString &record, const QString &caption, const QString &value)
{
    const QString opening = kTokenStart + caption + QLatin1Char(',');
    const qsizetype start = record.indexOf(opening);
    if (start < 0)
        return;
    const Token token = readToken(record, start, opening.size());
    record.replace(start, token.length, paddedValue(value, token.width));
}

void ExpandTemplate(const QStringList &templateLines, QStringList &output, const SalaryListTexts &list)
{
    output.clear();
    const int begin = markerLine(templateLines, kBegin);
    const int end = markerLine(templateLines, kEnd);
    output += slice(templateLines, 0, begin);
    const QString record = end < 0 ? QString() : slice(templateLines, begin + 1, end).join(QString());
    for (const QStringList &row : list.rows)
        output += expandRecord(record, list.captions, row);
    output += slice(templateLines, end + 1, int(templateLines.size()));
}

} // namespace payroll
