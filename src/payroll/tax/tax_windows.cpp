#include "payroll/tax/tax_windows.h"

#include "payroll/tax/frm_per_tax.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace payroll::tax {

QValidator::State DigitFilter::validate(QString &input, int &) const
{
    int points = 0;
    for (const QChar c : input) {
        if (c == u'.')
            ++points;
        else if (!(c.isDigit() && c.unicode() < 128) && !(m_allowMinus && c == u'-'))
            return Invalid;
    }
    return points <= 1 ? Acceptable : Invalid;
}

namespace {

void setText(QWidget *control, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setEditText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
}

} // namespace

void applyControlSettings(QWidget *window, const ModuleArgs &args)
{
    for (auto it = args.cbegin(); it != args.cend(); ++it) {
        const QString &key = it.key();
        if (key == QStringLiteral("Width")) {
            window->resize(it.value().toInt(), window->height());
            continue;
        }
        const qsizetype dot = key.indexOf(u'.');
        const QString name = dot < 0 ? key : key.left(dot);
        auto *control = window->findChild<QWidget *>(name);
        if (!control)
            continue;
        const QString property = dot < 0 ? QString() : key.mid(dot + 1);
        if (property.isEmpty()) {
            setText(control, it.value().toString());
        } else if (property == QStringLiteral("Visible")) {
            control->setVisible(it.value().toBool());
        } else if (property == QStringLiteral("Width")) {
            const int width = it.value().toInt();
            control->setVisible(width > 0);
            if (width > 0)
                control->setFixedWidth(width);
        }
    }
}

} // namespace payroll::tax

void RegisterTaxWindows()
{
    RegisterModuleWindow(QStringLiteral("TFrmPerTax"),
                         SingleInstanceFactory<TFrmPerTax>(FrmPerTax, &TFrmPerTax::applyArgs));
}
