#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace timewage {

// The keys an amount box of the time-wage windows takes: digits, "-",
// backspace and one "." (refused while the text holds one). A key pressed
// in an empty box first refills it with the mask text, selected, so that
// the key typed replaces it. Shortcuts with Ctrl or Alt pass untouched.
class AmountKeyFilter : public QObject {
    Q_OBJECT
public:
    AmountKeyFilter(QLineEdit *box, const QString &mask);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_box;
    QString m_mask;
};

// Installs the filter on the box (owned by the box).
void installAmountKeyFilter(QLineEdit *box, const QString &mask);

} // namespace timewage
