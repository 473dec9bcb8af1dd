#pragma once

#include <QLineEdit>

namespace platform {

// Puts the caret on the first digit place of an empty date or month box.
void caretToEmptyDate(QLineEdit *box);

// The masked date box of personnel records: four, two and two digit places
// with "-" between them and blanks as placeholders ("9999-99-99"), or year
// and month only. Its edit text keeps the literals and shows blanks as
// spaces ("    -  -  " while untouched); its value is empty while untouched.
// Focusing or clicking into an empty box starts typing at the first place; leaving a box
// that was typed into completes the date, or says "日期输入错误!" and keeps
// the focus.
class DateMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    enum Kind { Date, Month };
    explicit DateMaskEdit(QWidget *parent = nullptr, Kind kind = Date);

    QString editText() const { return displayText(); }
    QString value() const;
    void setValue(const QString &text) { setText(text); }

    // The check made when the focus leaves the box; false when it refused.
    bool checkOnExit();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace platform
