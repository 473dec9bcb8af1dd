/*
 * Factories for the controls the record editors build their forms from, each created with the
 * given parent and, where a name is given, with it as object name so the form can look the control
 * up; plus a code-list fill that keeps typed text and a snapshot of a checked date picker.
 */
#include "hr_records/widgets/record_editor_boxes.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/widgets/box_with_button.h"
#include "platform/widgets/checked_date_edit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace record_editor {

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QComboBox *editableList(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // With NoInsert, what the user types stays as edit text only and is never added to the list's
    // entries.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QToolButton *pickerButton(const char *name, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("…"));
    button->setToolTip(hint);
    return button;
}

bool fillCodeListKeepingText(QComboBox *box, int listType)
{
    // Filling the list replaces its entries and can change its shown text, so the text is kept
    // first and written back afterwards, whether or not the fill succeeded.
    const QString text = box->currentText();
    const bool filled =
        DMhrms->FillCodeList(QStringLiteral("sthrmsBaseInfo"), QStringLiteral("sName"), QStringLiteral("iBaseInfoID"),
                             box, insurance::codeListWhere(listType));
    box->setEditText(text);
    return filled;
}

insurance::DayPicker pickerState(const platform::CheckedDateEdit *picker)
{
    // The tick and the date are read together, so a caller gets the date even while the picker is
    // unticked.
    return {picker->isChecked(), picker->date()};
}

} // namespace record_editor
