/*
 * Builds the editable mask box: it lists the given masks without adding typed entries, limits
 * input with a validator, and gives its line edit a filter that refills an emptied box.
 */
#include "payroll/widgets/number_mask_box.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace payroll {

namespace {

class EmptyMaskFiller : public QObject {
public:
    explicit EmptyMaskFiller(QComboBox *box) : QObject(box), m_box(box) {}

protected:
    // Runs before the key press reaches the line edit, so "0.00" is already in place when the key
    // is handled; the base result is false, so the event still passes on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_box->currentText().isEmpty())
            m_box->setEditText(QStringLiteral("0.00"));
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox *m_box;
};

} // namespace

QComboBox *createNumberMaskBox(QWidget *parent, const QString &objectName, const QStringList &masks)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(masks);
    // Digits with at most one dot, and the empty text too: "12." and ".5" are accepted, "1.2.3" is
    // refused.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), box));
    // The filter's parent is the box, so it is deleted along with it.
    box->lineEdit()->installEventFilter(new EmptyMaskFiller(box));
    return box;
}

} // namespace payroll
