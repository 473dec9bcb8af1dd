#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace payroll {

// A salary item inside a stored formula: ":g" + item number + "@". The
// closing "@" keeps the token of item 1 from matching inside that of 12.
QString itemToken(int salaryItemNo);
QString itemToken(const QString &salaryItemNo);

// Whether a stored formula refers to the item.
bool formulaUsesItem(const QString &storedFormula, int salaryItemNo);

// A stored formula cut at its item tokens: itemNumbers[i] stands between
// fragments[i] and fragments[i + 1] (so there is one fragment more than item
// numbers). Text that only looks like a token (":g12" without "@", ":gx@")
// stays in the fragments.
struct FormulaParts {
    QStringList fragments;
    QList<int> itemNumbers;
};
FormulaParts splitFormula(const QString &storedFormula);

// Builds a formula's stored form and display text side by side: a token
// and one blank after it in the stored form, the item name between blanks in
// the display, the other characters ("0"-"9", ".", "+", "-", "*", "/", "(",
// ")") appended to both as they are.
class FormulaTextBuilder {
public:
    static constexpr int MaxDisplayLength = 250;

    void appendItem(int salaryItemNo, const QString &itemName);
    void appendText(const QString &characters);
    void clear();

    // Without leading and trailing blanks.
    QString storedFormula() const;
    // Without leading and trailing blanks, cut to its first 250 characters.
    QString displayText() const;

private:
    QString m_stored;
    QString m_display;
};

} // namespace payroll
