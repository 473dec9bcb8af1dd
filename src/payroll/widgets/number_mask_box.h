#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace payroll {

// The editable box of a salary number mask ("小数位数"): it offers `masks`,
// accepts typed or pasted digits and one "." only, and an emptied box
// becomes "0.00" at the next key press.
QComboBox *createNumberMaskBox(QWidget *parent, const QString &objectName, const QStringList &masks);

} // namespace payroll
