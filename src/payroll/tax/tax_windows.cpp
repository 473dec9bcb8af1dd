/*
 * Holds the helpers the tax windows share: the amount-box validator, the applier of opener
 * settings, builders for the hidden month labels and the two-panel layout, list painting and
 * bracket marking. It also registers both windows as single-instance modules. applyControlSettings
 * reaches controls only by object name, which is why the builders here set one on what they make.
 */
#include "payroll/tax/tax_windows.h"

#include "payroll/tax/frm_per_tax.h"
#include "payroll/tax/frm_per_tax_extra.h"
#include "platform/widgets/hidden_label.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

namespace payroll::tax {

QValidator::State DigitFilter::validate(QString &input, int &) const
{
    int points = 0;
    // QChar::isDigit also accepts digits of other scripts, so the code-point check keeps only 0-9.
    // When allowed, a minus is accepted in any place and any number of times.
    for (const QChar c : input) {
        if (c == u'.')
            ++points;
        else if (!(c.isDigit() && c.unicode() < 128) && !(m_allowMinus && c == u'-'))
            return Invalid;
    }
    // An empty text is Acceptable, while "12.3.4" has two points and is Invalid.
    return points <= 1 ? Acceptable : Invalid;
}

namespace {

void setText(QWidget *control, const QString &text)
{
    // The types are tried in this order, and a widget of any other type is left unchanged.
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
    // Keys read as Name or Name.Property. "Pnl_Left.Width" = 0 hides the left panel, and
    // "Lbl_Posit" = 3 sets that label's text to "3". A property other than Visible or Width is
    // ignored.
    for (auto it = args.cbegin(); it != args.cend(); ++it) {
        const QString &key = it.key();
        if (key == QStringLiteral("Width"))
            continue;
        const qsizetype dot = key.indexOf(u'.');
        const QString name = dot < 0 ? key : key.left(dot);
        // findChild searches all descendants by objectName, so a control without one can never be
        // reached from here.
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
            // A positive width also shows the control, so it undoes an earlier hide.
            control->setVisible(width > 0);
            if (width > 0)
                control->setFixedWidth(width);
        }
    }
    // Last, once a collapsed panel no longer asks for room.
    if (args.contains(QStringLiteral("Width")))
        window->resize(args.value(QStringLiteral("Width")).toInt(), window->height());
}

QPushButton *namedButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel *hiddenLabel(QWidget *parent, const QString &name)
{
    // Starting at "0" means toInt reads 0 until the opener fills the label.
    return platform::hiddenLabel(parent, name, QStringLiteral("0"));
}

void addMonthLabels(QWidget *window, const MonthLabels &labels)
{
    // MonthLabels holds references to the caller's pointer fields, so these assignments set the
    // window's own Lbl_ members.
    labels.suitNo = hiddenLabel(window, QStringLiteral("Lbl_SuitNo"));
    labels.batchNo = hiddenLabel(window, QStringLiteral("Lbl_BatchNo"));
    labels.date = hiddenLabel(window, QStringLiteral("Lbl_Date"));
    labels.posit = hiddenLabel(window, QStringLiteral("Lbl_Posit"));
    labels.deptNo = hiddenLabel(window, QStringLiteral("Lbl_DeptNo"));
    labels.date->clear();
    labels.deptNo->clear();
}

QWidget *makeLeftPanel(QWidget *window)
{
    auto *panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("Pnl_Left"));
    panel->setFixedWidth(305);
    return panel;
}

void placePanels(QWidget *window, QWidget *left, QWidget *right)
{
    auto *layout = new QHBoxLayout(window);
    layout->addWidget(left);
    // Stretch 1 gives the right panel all the width left after the left panel's fixed 305.
    layout->addWidget(right, 1);
}

void paintOddRows(QTreeWidget *list, const QColor &colour)
{
    // Only these rows are painted; the backgrounds of the other rows are never touched here.
    for (int r = 1; r < list->topLevelItemCount(); r += 2)
        for (int c = 0; c < list->columnCount(); ++c)
            list->topLevelItem(r)->setBackground(c, colour);
}

void markBracket(QTreeWidget *list, int row)
{
    if (row >= 0 && row < list->topLevelItemCount()) {
        list->setCurrentItem(list->topLevelItem(row));
        return;
    }
    // Clearing the current item as well as the selection leaves no row highlighted for row -1.
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

} // namespace payroll::tax

void RegisterTaxWindows()
{
    RegisterModuleWindow(QStringLiteral("TFrmPerTax"),
                         SingleInstanceFactory<TFrmPerTax>(FrmPerTax, &TFrmPerTax::applyArgs));
    // Its opener hands the month over again after reading the item names from the new window.
    RegisterModuleWindow(QStringLiteral("TFrmPerTaxExtra"),
                         SingleInstanceFactory<TFrmPerTaxExtra>(FrmPerTaxExtra, &TFrmPerTaxExtra::applyArgs));
}
