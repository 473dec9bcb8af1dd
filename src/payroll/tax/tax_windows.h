#pragma once

#include "core/modules/module_registry.h"

#include <QValidator>

class QColor;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

// The tax windows' shared pieces: the typing filter of their amount boxes,
// the opener's "Control.Property" settings, and their registration.
namespace payroll::tax {

// Digits and at most one "." (and "-" anywhere when `allowMinus`); a pasted
// text with anything else is refused as a whole.
class DigitFilter : public QValidator {
public:
    explicit DigitFilter(bool allowMinus, QObject *parent = nullptr)
        : QValidator(parent), m_allowMinus(allowMinus)
    {
    }
    State validate(QString &input, int &pos) const override;

private:
    bool m_allowMinus;
};

// Applies what an opener hands over: "Width" the window's width,
// "Name.Width" a control's width (0 hides it), "Name.Visible" its
// visibility, and "Name" the text of a label or box. Keys that name no
// control are left to the window.
void applyControlSettings(QWidget *window, const ModuleArgs &args);

// The shared make-up of the two tax windows.
QPushButton *namedButton(QWidget *parent, const QString &name, const QString &caption);
// A hidden label "0" that carries a value the opener hands over.
QLabel *hiddenLabel(QWidget *parent, const QString &name);
// The hidden labels that carry the salary month, the position of the
// opener's choice and the department; the date and the department start
// empty.
struct MonthLabels {
    QLabel *&suitNo;
    QLabel *&batchNo;
    QLabel *&date;
    QLabel *&posit;
    QLabel *&deptNo;
};
void addMonthLabels(QWidget *window, const MonthLabels &labels);
// The left panel of fixed width, named "Pnl_Left".
QWidget *makeLeftPanel(QWidget *window);
// The two panels side by side, the right one taking the rest of the width.
void placePanels(QWidget *window, QWidget *left, QWidget *right);
// Paints every second row (the second, fourth, ...) of the list.
void paintOddRows(QTreeWidget *list, const QColor &colour);
// Marks the bracket a calculation used: row `row` of the list, or none
// (below 0), so that no earlier calculation's bracket stays marked.
void markBracket(QTreeWidget *list, int row);

} // namespace payroll::tax

// Registers the personal income tax window and the special tax calculator.
void RegisterTaxWindows();
