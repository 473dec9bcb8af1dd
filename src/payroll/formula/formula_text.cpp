/*
 * Writes and reads the stored formula text, in which each salary item appears as a ":g<number>@"
 * token. splitFormula walks the text once and cuts it into fragments around well-formed tokens.
 * FormulaTextBuilder grows the stored form and the display text side by side as items and
 * characters are appended. Leading and trailing blanks are trimmed only when the texts are read.
 */
#include "payroll/formula/formula_text.h"

#include "platform/text/blank_trim.h"

namespace payroll {

QString itemToken(int salaryItemNo) { return itemToken(QString::number(salaryItemNo)); }

QString itemToken(const QString &salaryItemNo) { return QStringLiteral(":g") + salaryItemNo + QLatin1Char('@'); }

bool formulaUsesItem(const QString &storedFormula, int salaryItemNo)
{
    return storedFormula.contains(itemToken(salaryItemNo));
}

FormulaParts splitFormula(const QString &storedFormula)
{
    FormulaParts parts;
    QString fragment;
    const qsizetype n = storedFormula.size();
    qsizetype i = 0;
    while (i < n) {
        if (storedFormula[i] == QLatin1Char(':') && i + 1 < n && storedFormula[i + 1] == QLatin1Char('g')) {
            qsizetype j = i + 2;
            // Only ASCII digits count as the item number.
            while (j < n && storedFormula[j] >= QLatin1Char('0') && storedFormula[j] <= QLatin1Char('9'))
                ++j;
            bool ok = false;
            // toInt fails on an empty run and on a run too long for an int. In either case the
            // characters stay in the current fragment.
            const int number = storedFormula.mid(i + 2, j - i - 2).toInt(&ok);
            // A token needs at least one digit and a closing "@". For ":g12+", only the ':' is
            // appended as text here, and scanning resumes at 'g'.
            if (ok && j > i + 2 && j < n && storedFormula[j] == QLatin1Char('@')) {
                parts.fragments.append(fragment);
                parts.itemNumbers.append(number);
                fragment.clear();
                i = j + 1;
                continue;
            }
        }
        fragment.append(storedFormula[i]);
        ++i;
    }
    // The last fragment is appended even when it is empty, which keeps one fragment more than item
    // numbers. An empty formula gives one empty fragment.
    parts.fragments.append(fragment);
    return parts;
}

void FormulaTextBuilder::appendItem(int salaryItemNo, const QString &itemName)
{
    // The trailing blank is the one that formulaWithItemNames removes after a name.
    m_stored += itemToken(salaryItemNo) + QLatin1Char(' ');
    m_display += QLatin1Char(' ') + itemName + QLatin1Char(' ');
}

void FormulaTextBuilder::appendText(const QString &characters)
{
    m_stored += characters;
    m_display += characters;
}

void FormulaTextBuilder::clear()
{
    m_stored.clear();
    m_display.clear();
}

QString FormulaTextBuilder::storedFormula() const { return platform::trimBlanks(m_stored); }

// The text is trimmed first, then cut to MaxDisplayLength characters.
QString FormulaTextBuilder::displayText() const { return platform::trimBlanks(m_display).left(MaxDisplayLength); }

} // namespace payroll
