/*
 * Reads and writes the text of entry boxes of several kinds by testing the widget's class in a
 * fixed order. Other widgets read as empty and ignore writes.
 */
#include "platform/widgets/box_text.h"

#include "platform/widgets/date_mask_edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace platform {

QString boxText(const QWidget *box)
{
    // The date box is tested before the line edit, so its value wins if it is also one.
    if (auto *date = qobject_cast<const DateMaskEdit *>(box))
        return date->value();
    if (auto *edit = qobject_cast<const QLineEdit *>(box))
        return edit->text();
    if (auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->currentText();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(box))
        return memo->toPlainText();
    return {};
}

void setBoxText(QWidget *box, const QString &text)
{
    if (auto *date = qobject_cast<DateMaskEdit *>(box))
        date->setValue(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(box)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(box))
        memo->setPlainText(text);
}

} // namespace platform
