#pragma once

#include <QString>
#include <optional>

// The rules of the employee record editor that need no database: the
// number proposal's form, what an identity card number tells, work ages
// and the lunar birthday.
namespace employee_editor {

// The last six characters of "000000" followed by the text (1234 -> "001234").
QString sixDigitNumber(const QString &digits);

// What a 15- or 18-character identity card number says of its holder.
struct IdCardFacts {
    QString birthday; // "yyyy-mm-dd" as the number spells it, unchecked
    QString sex;      // "男" for an odd digit, "女" for an even one, empty when the place holds no digit
};
// Nothing for any other length (an empty text included).
std::optional<IdCardFacts> readIdCard(const QString &trimmedCard);

// A date box counts as filled when its trimmed text is longer than four characters.
bool isFilledDate(const QString &text);
// This year minus the start's year, never below 0; 0 for an empty start.
int workAge(const QString &start, int thisYear);
// From joining to leaving (or to this year while the leaving box is empty),
// never below 0; 0 while the joining box is empty.
int workAgeInCorp(const QString &joined, const QString &left, int thisYear);

// The lunar birthday "yyyy-mm-dd" of a complete birthday ("yyyy-mm-dd"), or
// nothing outside the lunar tables. Throws platform::DateTextError for a
// day that does not exist (2005-02-30).
std::optional<QString> lunarBirthdayText(const QString &birthday);

} // namespace employee_editor
