#pragma once

#include <QDate>
#include <QString>
#include <stdexcept>

namespace platform {

// Date texts of personnel records ("yyyy-mm-dd") as typed into masked boxes.

// A text that names no date.
class DateTextError : public std::runtime_error {
public:
    explicit DateTextError(const QString &text)
        : std::runtime_error(QStringLiteral("“%1”不是有效的日期").arg(text).toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The edit text of an untouched date box ("    -  -  ") or month box trims
// to "-  -" or "-".
bool isUntouchedDateText(const QString &editText);

// Completes a typed date: a short year gets its century (19 for 12 and
// above, else 20), month and day a leading zero; the month must be 1 to 12,
// the day 1 to 31 (whatever the month). Without a second "-" the month is
// kept untested and the day left empty ("2005-3" gives "2005-03-"). Empty
// text when the input is no date.
QString normalizeDateText(const QString &typed);

// The date of a "yyyy-mm-dd" text. A text shorter than ten characters is
// padded with "1111111111" first, so "" gives 1111-11-11 and "2005-03"
// gives 2005-03-11. Throws DateTextError when the places hold no date.
QDate textToDate(const QString &text);

// The short date text of the program ("yyyy-mm-dd").
QString shortDateText(const QDate &date);

} // namespace platform
