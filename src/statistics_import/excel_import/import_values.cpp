/*
 * Turns cell texts from an imported workbook into the values bound for each template column kind.
 * Each kind has its own reader: date, integer or number. Each reader gives either a normalised
 * value or nullopt when the text cannot be read as that kind. importValue picks the reader by
 * kind, and kindName gives the word used in messages about a refused value.
 */
#include "statistics_import/excel_import/import_values.h"

#include "platform/text/number_format.h"

#include "platform/spreadsheet/sheet_content.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace statistics_import {

namespace {

// A null string becomes an empty non-null one, so that a missing cell or a text value binds as an
// empty text and not as a null value.
QString nonNull(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace

QString importCellText(const platform::SheetContent &sheet, int row, int column)
{
    return nonNull(sheet.text(row, column));
}

std::optional<QString> importDateText(const QString &value)
{
    const QString trimmed = value.trimmed();
    // Blankness is tested on the trimmed text, but the 7-character test uses the value as given,
    // and the value comes back untrimmed.
    if (trimmed.isEmpty() || value.size() == 7)
        return nonNull(value);
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto match = pattern.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    // For example "2005-3-7" matches and becomes "2005-03-07". "2005-02-30" matches the pattern,
    // but QDate rejects it and the result is nullopt.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<int> importInteger(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return 0;
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d+$"));
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern accepts any run of digits, so the range is checked here: "99999999999" passes
    // the pattern, toInt fails, and the result is nullopt.
    const int number = trimmed.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<double> importNumber(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    // Accepts forms like "1.", ".5" and "1.5E-7", but not a lone "." or a thousands separator.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    // A number beyond a double is no value a column can hold.
    const std::optional<long double> number = platform::strToFloat(trimmed);
    if (!number || !platform::fitsStoredFloat(*number))
        return std::nullopt;
    return double(*number);
}

std::optional<QVariant> importValue(const QString &value, const QString &kind)
{
    if (kind == DateKind) {
        if (auto date = importDateText(value))
            return QVariant(*date);
        return std::nullopt;
    }
    if (kind == IntegerKind) {
        if (auto number = importInteger(value))
            return QVariant(*number);
        return std::nullopt;
    }
    if (kind == NumberKind) {
        if (auto number = importNumber(value))
            return QVariant(*number);
        return std::nullopt;
    }
    // Any kind other than date, integer or number, not only "0", is bound as text.
    return QVariant(nonNull(value));
}

QString kindName(const QString &kind)
{
    if (kind == DateKind)
        return QStringLiteral("日期");
    if (kind == IntegerKind)
        return QStringLiteral("整数");
    if (kind == NumberKind)
        return QStringLiteral("数字");
    // Kinds other than the three named ones fall back to the text word, matching importValue.
    return QStringLiteral("文字");
}

} // namespace statistics_import
