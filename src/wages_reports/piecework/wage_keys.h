#pragma once

#include <QString>

// What the number fields of the wage windows let through, key by key.
namespace piecework {

struct WageKeyRule {
    QString accepted;  // the characters taken besides backspace
    QString emptyFill; // put into an empty field at a key press (empty: none)
    bool oneDot = false;

    // Amounts and prices: "0123456789.-", one ".", refilled with the mask text.
    static WageKeyRule amount(const QString &maskText);
    // Whole numbers: "0123456789-"; `emptyFill` for a field refilled with "0".
    static WageKeyRule wholeNumber(const QString &emptyFill = {});
};

// The text of the field before the key goes in (the refill when it was
// empty), and whether the key goes in at all.
struct WageKeyDecision {
    QString text;
    bool accepted = false;
    bool operator==(const WageKeyDecision &) const = default;
};

inline constexpr QChar Backspace = QChar(8);

WageKeyDecision decideWageKey(const WageKeyRule &rule, const QString &text, QChar key);

} // namespace piecework
