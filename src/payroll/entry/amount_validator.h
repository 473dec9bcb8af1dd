#pragma once

#include <QValidator>

namespace payroll {

// Guards the amount boxes of the salary entry against pasted text: a text
// that is a whole number out of the range of a stored amount ("1e400"), or
// holds characters no number has, is refused; a number still being typed
// ("-", "1.") passes, and so does an empty box.
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;

    // An empty text, or a number whose value a stored amount can hold.
    static bool isAmountInRange(const QString &text);
};

} // namespace payroll
